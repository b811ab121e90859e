#pragma once

// Expected output of whole runs, shared by the dialogue and program tests.

#include <string>
#include <string_view>

#include "dialogue/printed_text.hpp"
#include "dialogue/site.hpp"
#include "test/example.hpp"

namespace sell_ladder::test {

// The prompts in the order asked, from the dialogue's own text.
inline constexpr std::string_view prompts[] = {
    dialogue::printed::prompts::ticker, dialogue::printed::prompts::shares,
    dialogue::printed::prompts::cost,   dialogue::printed::prompts::high,
    dialogue::printed::prompts::step,
};

// The first `count` prompts, as a pipe shows them: back to back.
inline std::string prompts_up_to(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += prompts[i];
  }
  return text;
}

// The banner line as written, with its line feeds.
inline const std::string banner =
    "\n" + std::string(dialogue::printed::banner) + dialogue::site_address + "\n";

}  // namespace sell_ladder::test
