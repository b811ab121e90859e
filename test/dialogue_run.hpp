#pragma once

// Runs of the dialogue in this process, over the fake system.

#include <optional>
#include <string>
#include <string_view>

#include "console/line_reader.hpp"
#include "console/output.hpp"
#include "console/system_fake.hpp"
#include "dialogue/diagnostic.hpp"
#include "dialogue/dialogue.hpp"

namespace sell_ladder::test {

struct DialogueRun {
  std::string output;
  std::optional<dialogue::Failure> failure;
};

// One run of the dialogue on `input`, through the fake standard streams.
inline DialogueRun run_dialogue_on(std::string_view input) {
  console::fake::start({.input = std::string(input)});
  console::LineReader in;
  console::Output out;
  DialogueRun result;
  result.failure = dialogue::run_dialogue(in, out);
  out.flush();
  result.output = console::fake::output();
  return result;
}

}  // namespace sell_ladder::test
