// The whole dialogue on arbitrary input, with output into memory (at most
// 1 MiB, beyond which it fails like a full disk). Every run must end: with
// the complete report and success, or with a one-line diagnostic free of
// control characters and failure, having written only prompts if it failed
// before all five answers were in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/system_fake.hpp"
#include "dialogue/diagnostic.hpp"
#include "dialogue/dialogue.hpp"
#include "program_output.hpp"

namespace {

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using sell_ladder::dialogue::Failure;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  sell_ladder::console::fake::start({.input = std::string(input), .output_room = 1 << 20});
  sell_ladder::console::LineReader in;
  sell_ladder::console::Output out;
  const auto failure = sell_ladder::dialogue::run_dialogue(in, out);
  out.flush();
  const std::string& output = sell_ladder::console::fake::output();

  const std::string& banner = sell_ladder::test::banner;
  if (!failure) {
    check(output.rfind(sell_ladder::test::prompts_up_to(5) + banner, 0) == 0);
    check(ends_with(output, banner));
    return 0;
  }
  const std::string text = sell_ladder::dialogue::diagnostic(*failure);
  check(text.rfind("sell-ladder: ", 0) == 0 && text.back() == '\n');
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    check(c >= 0x20 && c != 0x7F);
  }
  const bool before_report = failure->kind != Failure::Kind::write_failed &&
                             failure->question != sell_ladder::dialogue::Question::pause;
  if (before_report) {
    const auto asked = static_cast<std::size_t>(failure->question) + 1;
    check(output == sell_ladder::test::prompts_up_to(asked));
  }
  return 0;
}
