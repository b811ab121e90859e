// The built program, end to end: input through a file, as a pipe would give
// it, and the whole of standard output, standard error and the exit status.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "program_output.hpp"
#include "run_program.hpp"

namespace sell_ladder {
namespace {

using test::example_output;
using test::prompts_up_to;
using test::run_program;

// Standard error must stay empty here, so even a harmless notice printed on success would fail the
// test.
TEST(Program, PrintsTheExampleRunAndSucceeds) {
  for (const std::string_view input :
       {"abc\n100\n10\n12\n1\n\n", "abc\r\n100\r\n10\r\n12\r\n1\r\n\r\n",
        "abc\r100\r10\r12\r1\r\r"}) {
    const test::ProgramRun run = run_program(input);
    EXPECT_EQ(run.output, example_output);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
  }
}

// Failure leaves standard output as it stood at the stop; the remaining signs of failure are
// checked by expect_failure.
TEST(Program, FailsWithADiagnosticAtEachQuestion) {
  const struct {
    std::string_view input;
    std::string output;
  } cases[] = {
      {"", prompts_up_to(1)},
      {"abc\n", prompts_up_to(2)},
      {"abc\n1,000\n", prompts_up_to(2)},
      {"abc\n100\n", prompts_up_to(3)},
      {"abc\n100\n$10\n", prompts_up_to(3)},
      {"abc\n100\n10\n", prompts_up_to(4)},
      {"abc\n100\n10\n12 dollars\n", prompts_up_to(4)},
      {"abc\n100\n10\n12\n", prompts_up_to(5)},
      {"abc\n100\n10\n12\n.\n", prompts_up_to(5)},
      {"abc\n100\n0\n1e300\n1\n", prompts_up_to(5)},  // never-ending: refused at once
      {"abc\n100\n10\n12\n1\n", example_output},      // no closing line
      {"\xfe\n", prompts_up_to(1)},
  };
  for (const auto& c : cases) {
    const test::ProgramRun run = run_program(c.input);
    // Adds the input to messages from the checks below, including those raised inside
    // expect_failure, which is not given the table row.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(run.output, c.output);
    test::expect_failure(run);
  }
}

TEST(Program, PrintsLongTablesInFull) {
  // One share from cost 0 in steps of 1 up to a high of 10,000,000: the rows run from $1 to
  // $10,000,001, the first price above the high, which makes 10,000,001 rows.
  const test::ProgramRun run = run_program("x\n1\n0\n10000000\n1\n\n");
  EXPECT_EQ(run.status, 0);
  std::size_t rows = 0;
  // Searching on from at + 1 keeps the same row from being found twice.
  for (std::size_t at = run.output.find("\tSell @ $"); at != std::string::npos;
       at = run.output.find("\tSell @ $", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 10'000'001U);
  // The summary must follow the last row after one blank line, so the table neither stops short
  // nor runs on.
  EXPECT_NE(run.output.find("\tSell @ $10,000,001.00(+$10,000,001.00)\t\tTake: $10,000,001.00\n"
                            "\nTicker: X"),
            std::string::npos);
}

}  // namespace
}  // namespace sell_ladder
