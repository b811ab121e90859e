#include <unistd.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/dialogue.hpp"

namespace {

// Writes the diagnostic in one go; standard error is not buffered.
void report(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) {
      return;  // nowhere left to tell
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

int main() {
  try {
    sell_ladder::LineReader in(STDIN_FILENO);
    const std::optional<sell_ladder::Failure> failure =
        sell_ladder::run_dialogue(in, sell_ladder::standard_output());
    if (failure) {
      // Ctrl-D at a terminal leaves the cursor after the prompt: start the
      // diagnostic on a line of its own there.
      const bool mid_line = failure->kind == sell_ladder::Failure::Kind::input_ended &&
                            isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
      report((mid_line ? "\n" : "") + sell_ladder::diagnostic(*failure));
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    report(std::string("sell-ladder: ") + error.what() + "\n");
    return 1;
  }
}
