// The built program, end to end: input through a file, as a pipe would give
// it, and the whole of standard output, standard error and the exit status;
// then against failing streams and hostile input: every run ends on its
// own, with the right status and a diagnostic for every failure.

#include <gtest/gtest.h>
#include <signal.h>

#include <random>
#include <string>
#include <string_view>

#include "failure_cases.hpp"
#include "program_output.hpp"
#include "run_program.hpp"

namespace sell_ladder::dialogue {
namespace {

using namespace std::literals;
using test::expect_failure;
using test::ProgramRun;
using test::ProgramSetup;
using test::run_program;
using test::Stdin;
using test::Stdout;

using test::example_output;

constexpr std::string_view long_table = "x\n1\n0\n10000000\n1\n\n";
constexpr std::string_view short_table = "abc\n100\n10\n12\n1\n\n";

TEST(Program, PrintsTheExampleRunAndSucceeds) {
  const std::string_view inputs[] = {test::example_answers, "abc\r\n100\r\n10\r\n12\r\n1\r\n\r\n",
                                     "abc\r100\r10\r12\r1\r\r"};
  for (const std::string_view input : inputs) {
    const test::ProgramRun run = run_program(input);
    EXPECT_EQ(run.output, example_output);
    EXPECT_EQ(run.errors, test::example_errors);
    EXPECT_EQ(run.status, test::example_status);
  }
}

TEST(Program, FailsWithADiagnosticAtEachQuestion) {
  for (const auto& c : test::failure_cases()) {
    const test::ProgramRun run = run_program(c.input);
    SCOPED_TRACE(c.input);
    EXPECT_EQ(run.output, c.output);
    test::expect_failure(run);
  }
}

TEST(Program, PrintsLongTablesInFull) {
  const test::ProgramRun run = run_program("x\n1\n0\n10000000\n1\n\n");
  EXPECT_EQ(run.status, 0);
  std::size_t rows = 0;
  for (std::size_t at = run.output.find("\tSell @ $"); at != std::string::npos;
       at = run.output.find("\tSell @ $", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 10'000'001U);
  EXPECT_NE(run.output.find("\tSell @ $10,000,001.00(+$10,000,001.00)\t\tTake: $10,000,001.00\n"
                            "\nTicker: X"),
            std::string::npos);
}

TEST(Faults, FailingStreamsEndInFailure) {
  const struct {
    std::string_view input;
    ProgramSetup setup;
    std::string_view cause;
  } cases[] = {
      {short_table, {Stdout::dev_full}, "cannot write to standard output: No space left"},
      {long_table, {Stdout::dev_full}, "cannot write to standard output: No space left"},
      {short_table, {Stdout::closed}, "cannot write to standard output: Bad file descriptor"},
      {long_table, {Stdout::closed}, "cannot write to standard output: Bad file descriptor"},
      {short_table, {Stdout::file, Stdin::closed}, "cannot read standard input: Bad file"},
      // Room for the prompts, not for the table: the write fails mid-table.
      {long_table,
       {Stdout::file, Stdin::file, 1 << 20},
       "cannot write to standard output: File too large"},
  };
  for (const auto& c : cases) {
    expect_failure(run_program(c.input, c.setup), c.cause);
  }
}

TEST(Faults, AReaderThatLeavesEndsTheRunPromptly) {
  ProgramSetup setup;
  setup.out = Stdout::pipe;
  setup.leave_after = 100;
  setup.deadline_seconds = 30;
  const ProgramRun run = run_program(long_table, setup);
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.output, test::prompts_up_to(5).substr(0, 100));
  // Killed by SIGPIPE, as a shell pipeline expects; or, where SIGPIPE is
  // ignored, a diagnostic and failure.
  if (run.signal != 0) {
    EXPECT_EQ(run.signal, SIGPIPE);
  } else {
    expect_failure(run, "Broken pipe");
  }
}

// A pipe left non-blocking fills up under a slow reader: the program waits
// for room instead of failing, and the whole table arrives.
TEST(Faults, ANonBlockingOutputIsWaitedFor) {
  ProgramSetup setup;
  setup.out = Stdout::pipe;
  setup.nonblocking_pipe = true;
  setup.leave_after = 4 << 20;  // more than the table: read it all
  const ProgramRun run = run_program("x\n1\n0\n50000\n1\n\n", setup);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find("\tSell @ $50,001.00(+$50,001.00)\t\tTake: $50,001.00\n"),
            std::string::npos);
  EXPECT_TRUE(run.output.ends_with(test::banner));
}

TEST(Faults, AHugeTickerIsShownWholeAndUpperCased) {
  std::string ticker;
  std::string upper;
  for (std::size_t i = 0; ticker.size() < 30'000'000; ++i) {
    ticker += static_cast<char>('a' + i % 26);
    upper += static_cast<char>('A' + i % 26);
  }
  ticker += "ß";
  upper += "SS";
  const ProgramRun run = run_program(ticker + "\n1\n10\n12\n1\n\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string summary = "\nTicker: " + upper + " - Cost Of 1 Shares @ $10: $10.00.";
  const std::size_t first = run.output.find(summary);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(run.output.find(summary, first + summary.size()), std::string::npos);
}

TEST(Faults, HugeNumericAnswersAreReadOrRejectedWhole) {
  const std::string digits(5'000'000, '1');
  const ProgramRun accepted = run_program("x\n0." + digits + "\n10\n12\n1\n\n");
  EXPECT_EQ(accepted.status, 0) << accepted.errors;
  EXPECT_NE(accepted.output.find("Cost Of 0." + digits + " Shares @ $10: $1.11."),
            std::string::npos);

  const ProgramRun rejected = run_program("x\n" + digits + "x\n");
  expect_failure(rejected, "character 5000001");
  EXPECT_LT(rejected.errors.size(), 1000U);  // the quote is cut short
}

TEST(Faults, NulAndEscapeBytesAreHandledAsText) {
  const ProgramRun nul_ticker = run_program("a\0b\n1\n10\n12\n1\n\n"sv);
  EXPECT_EQ(nul_ticker.status, 0);
  EXPECT_NE(nul_ticker.output.find("Ticker: A\0B - Cost Of"sv), std::string::npos);

  expect_failure(run_program("x\n1\0\n"sv), "\"\\x00\" at character 2");

  const ProgramRun escape = run_program("x\n\x1b[2J\x1b]0;title\a\n");
  expect_failure(escape, "\\x1B[2J");
  EXPECT_EQ(escape.errors.find('\x1b'), std::string::npos);
  EXPECT_EQ(escape.errors.find('\a'), std::string::npos);
}

// Answers built from pieces that are valid, invalid or random bytes, run
// whole: each run ends with success and the banner last, or with failure and
// a diagnostic.
TEST(Faults, RandomInputsAlwaysEndWithTheRightStatus) {
  const std::string_view pieces[] = {
      "1",    "0",   "-1",  "10", "12", "1e3",          "nan",     "inf",  "-inf",
      "0.5",  "1_0", "",    " ",  "$1", "\u0661\u0662", "1,0",     "\xff", "\r",
      "\r\n", "\n",  "abc", ".",  "e",  "\0"sv,         "\x1b[0m",
  };
  std::mt19937 random(99);
  for (int i = 0; i < 300; ++i) {
    std::string input;
    const int length = static_cast<int>(random() % 16);
    for (int j = 0; j < length; ++j) {
      if (random() % 4 == 0) {
        input += static_cast<char>(random() % 256);
      } else {
        input += pieces[random() % std::size(pieces)];
        input += random() % 3 == 0 ? "" : "\n";
      }
    }
    ProgramSetup setup;
    setup.deadline_seconds = 30;
    const ProgramRun run = run_program(input, setup);
    ASSERT_FALSE(run.hung) << input;
    ASSERT_TRUE(run.status == 0 || run.status == 1) << input;
    if (run.status == 0) {
      EXPECT_EQ(run.errors, "") << input;
      EXPECT_TRUE(run.output.ends_with(test::banner)) << input;
    } else {
      EXPECT_EQ(run.errors.rfind("sell-ladder: ", 0), 0U) << input;
    }
  }
}

}  // namespace
}  // namespace sell_ladder::dialogue
