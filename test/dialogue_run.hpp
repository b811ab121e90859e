#pragma once

// Runs of the dialogue in this process, over the fake system.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// One run of the dialogue on the fake system's `script`.
inline DialogueRun run_dialogue_on(console::fake::Script script) {
  console::fake::start(std::move(script));
  console::LineReader in;
  console::Output out;
  DialogueRun result;
  result.failure = dialogue::run_dialogue(in, out);
  out.flush();
  result.output = console::fake::output();
  return result;
}

// One run of the dialogue on `input`, through the fake standard streams.
inline DialogueRun run_dialogue_on(std::string_view input) {
  return run_dialogue_on({.input = std::string(input)});
}

}  // namespace sell_ladder::test
