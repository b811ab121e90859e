// An empty program that links ICU as sell-ladder does, to show what loading
// the ICU shared libraries costs at start-up.
#include <unicode/uchar.h>

int main(int argc, char**) { return argc > 99 ? static_cast<int>(u_isUWhiteSpace(argc)) : 0; }
