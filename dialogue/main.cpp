#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "console/system.hpp"
#include "dialogue/diagnostic.hpp"
#include "dialogue/dialogue.hpp"

namespace {

namespace console = sell_ladder::console;
namespace dialogue = sell_ladder::dialogue;

// Running out of memory ends the run at once with a diagnostic. A handler
// rather than a catch: the WebAssembly build cannot catch exceptions.
[[noreturn]] void out_of_memory() noexcept {
  console::write_diagnostic(dialogue::out_of_memory_diagnostic);
  std::_Exit(1);
}

}  // namespace

int main() {
  std::set_new_handler(out_of_memory);
  try {
    console::LineReader in;
    console::Output out;
    const std::optional<dialogue::Failure> failure = dialogue::run_dialogue(in, out);
    if (failure) {
      // The end of the input typed at a terminal may leave the cursor after
      // the prompt: start the diagnostic on a line of its own there.
      const bool mid_line = failure->kind == dialogue::Failure::Kind::input_ended &&
                            console::end_of_input_leaves_line_open();
      std::string text = mid_line ? "\n" : "";
      text += dialogue::diagnostic(*failure);
      console::write_diagnostic(text);
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    console::write_diagnostic(std::string("sell-ladder: ") + error.what() + "\n");
    return 1;
  }
}
