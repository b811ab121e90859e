// The dialogue in this process, over the fake system: the whole run in order,
// and each failure at the read where it happens, with only the prompts so
// far on standard output.

#include "dialogue/dialogue.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_run.hpp"
#include "failure_cases.hpp"
#include "program_output.hpp"

namespace sell_ladder::dialogue {
namespace {

using namespace std::literals;
using test::example_output;
using test::prompts_up_to;

// The output a run with these answers gives, from the banner on.
std::string report(const std::string& summary, const std::string& rows) {
  const std::string& banner = test::banner;
  // The rows bring their own line ends. With no rows, two empty lines stand between the two
  // summaries.
  return prompts_up_to(5) + banner + "\n" + summary + "\n\n" + rows + "\n" + summary + "\n" +
         banner;
}

// Rows run up to the first price above the high: cost 2, high 2 and step 0.5 give a single row at
// $2.50, where 100 shares take 100 * 0.50 = $50.00. A high of 9 under a cost of 10, or a high of
// nan, gives no rows. Share and cost answers are echoed as typed, spaces included, while the high
// and the step are shown as money.
TEST(Dialogue, WritesTheWholeRunInOrder) {
  const struct {
    std::string_view input;
    std::string output;
  } cases[] = {
      {test::example_answers, example_output},
      {"abc\r\n100\r\n10\r\n12\r\n1\r\n\r\n", example_output},
      {"abc\r100\r10\r12\r1\r\r", example_output},
      {"abc\n100\n10\n12\n1\nanything at all \xff\n", example_output},
      {"abc\n100\n10\n12\n1\n\nmore lines\n", example_output},
      {"\n 100 \n10\n9\n1\n\n",
       report("Ticker:  - Cost Of  100  Shares @ $10: $1,000.00. Stock Price High Of ~: $9.00. "
              "Incrementing: $1.00",
              "")},
      {"straße\n1_000\n1e1\nnan\n1\n\n",
       report("Ticker: STRASSE - Cost Of 1_000 Shares @ $1e1: $10,000.00. Stock Price High Of ~: "
              "$nan. Incrementing: $1.00",
              "")},
      {"x\n\u0661\u0660\u0660\n2\n2\n0.5\n\n",
       report("Ticker: X - Cost Of \u0661\u0660\u0660 Shares @ $2: $200.00. Stock Price High Of "
              "~: $2.00. Incrementing: $0.50",
              "\tSell @ $2.50(+$0.50)\t\tTake: $50.00\n")},
      {"a\0b\n1\n0\n0\n1\n\n"sv,
       report("Ticker: A\0B - Cost Of 1 Shares @ $0: $0.00. Stock Price High Of ~: $0.00. "
              "Incrementing: $1.00"s,
              "\tSell @ $1.00(+$1.00)\t\tTake: $1.00\n")},
  };
  for (const auto& c : cases) {
    const test::DialogueRun result = test::run_dialogue_on(c.input);
    EXPECT_EQ(result.output, c.output) << c.input;
    // The streamed part is evaluated only when the expectation fails, so the failure is
    // dereferenced only when there is one.
    EXPECT_FALSE(result.failure) << c.input << diagnostic(*result.failure);
  }
}

// The built program is run on these same cases elsewhere; here the kind and the question can be
// checked directly instead of through the printed text.
TEST(Dialogue, EndsAtTheFirstFailureWithOnlyThePromptsSoFar) {
  for (const auto& c : test::failure_cases()) {
    const test::DialogueRun result = test::run_dialogue_on(c.input);
    EXPECT_EQ(result.output, c.output) << c.input;
    // Must be an ASSERT: the lines below read through the failure.
    ASSERT_TRUE(result.failure) << c.input;
    EXPECT_EQ(result.failure->kind, c.kind) << c.input;
    EXPECT_EQ(result.failure->question, c.question) << c.input;
  }
}

// A write of the table that fails is the run's failure, wherever it comes:
// at the one write of a table smaller than the output's buffer (the last
// flush), or within a longer one; the closing line is there to be read, so
// only the failure can make the run fail.
TEST(Dialogue, FailsWhenAWriteOfTheTableFails) {
  const std::size_t prompts = prompts_up_to(5).size();
  const std::string long_table = "abc\n1\n0\n100000\n1\n\n";
  const struct {
    std::string input;
    std::size_t output_room;
    std::vector<console::fake::Call> writes;
    int error;
  } cases[] = {
      {std::string(test::example_answers), prompts, {}, ENOSPC},
      {std::string(test::example_answers), SIZE_MAX, {{}, {}, {}, {}, {}, {.error = EFBIG}}, EFBIG},
      {std::string(test::example_answers), prompts + 1, {}, ENOSPC},
      {long_table, prompts + 1'000, {}, ENOSPC},
      {long_table, SIZE_MAX, {{}, {}, {}, {}, {}, {}, {.error = EIO}}, EIO},
  };
  for (const auto& c : cases) {
    const test::DialogueRun result =
        test::run_dialogue_on({.input = c.input, .writes = c.writes, .output_room = c.output_room});
    ASSERT_TRUE(result.failure) << c.input << " room " << c.output_room;
    EXPECT_EQ(result.failure->kind, Failure::Kind::write_failed) << c.input;
    EXPECT_EQ(result.failure->error_number, c.error) << c.input;
    EXPECT_EQ(result.output.substr(0, prompts), prompts_up_to(5)) << c.input;
  }
}

}  // namespace
}  // namespace sell_ladder::dialogue
