#include <exception>
#include <optional>
#include <string>

#include "console/system.hpp"
#include "dialogue/dialogue.hpp"

int main() {
  using sell_ladder::console::Stream;
  try {
    sell_ladder::LineReader in;
    const std::optional<sell_ladder::Failure> failure =
        sell_ladder::run_dialogue(in, sell_ladder::standard_output());
    if (failure) {
      // Ctrl-D at a terminal leaves the cursor after the prompt: start the
      // diagnostic on a line of its own there.
      const bool mid_line = failure->kind == sell_ladder::Failure::Kind::input_ended &&
                            sell_ladder::console::is_terminal(Stream::input) &&
                            sell_ladder::console::is_terminal(Stream::errors);
      sell_ladder::console::write_diagnostic((mid_line ? "\n" : "") +
                                             sell_ladder::diagnostic(*failure));
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    sell_ladder::console::write_diagnostic(std::string("sell-ladder: ") + error.what() + "\n");
    return 1;
  }
}
