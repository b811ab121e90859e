/*
 * Runs the dialogue in memory on fixed input and compares all it writes, and the failure it
 * returns, with exact expected text. A helper feeds a string to the line reader and collects the
 * output in another string. One table holds runs that finish, one holds runs that stop at a given
 * question, and one holds the message for a stopped run. Expected output is put together from the
 * shared prompts, banner and example output, so those must follow any change in the program's
 * wording.
 */
#include "dialogue/dialogue.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "program_output.hpp"

namespace sell_ladder {
namespace {

using namespace std::literals;
using test::example_output;
using test::prompts_up_to;

// What one run leaves behind; an empty failure means the dialogue reached its end.
struct RunResult {
  std::string output;
  std::optional<Failure> failure;
};

RunResult run(std::string_view input) {
  RunResult result;
  LineReader in(input);
  Output out(result.output);
  result.failure = run_dialogue(in, out);
  // Done after a failed run too, so that the prompts written before the stop are in the string
  // when it is compared.
  out.flush();
  return result;
}

// The output a run with these answers gives, from the banner on.
std::string report(const std::string& summary, const std::string& rows) {
  // The banner already starts and ends with a line feed, so the one added after it makes a blank
  // line before the summary. With empty rows, three line feeds in a row leave two blank lines
  // between the summaries.
  const std::string& banner = test::banner;
  return prompts_up_to(5) + banner + "\n" + summary + "\n\n" + rows + "\n" + summary + "\n" +
         banner;
}

// The cases also pin where the table ends: the first price above the high is still printed, and is
// the last row. With cost 2, high 2 and step 0.5 the single row is $2.50, its take 100 x $0.50 =
// $50.00. With cost 10 and high 9 there is no row, as the cost is already above the high.
TEST(Dialogue, WritesTheWholeRunInOrder) {
  const struct {
    // Input with a NUL in it needs the sv suffix; from a plain literal the view would end at the
    // NUL.
    std::string_view input;
    std::string output;
  } cases[] = {
      {"abc\n100\n10\n12\n1\n\n", example_output},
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
    const RunResult result = run(c.input);
    EXPECT_EQ(result.output, c.output) << c.input;
    // The message is evaluated only when the check fails, so the optional is dereferenced only
    // when it holds a failure.
    EXPECT_FALSE(result.failure) << c.input << diagnostic(*result.failure);
  }
}

// Each prompt is written before its answer is read, so the output shows how far a run got. The
// endless cases name the step even where the high or the cost is infinite, because they are
// refused after the fifth answer. By the pause the report is already out, hence the full
// example_output.
TEST(Dialogue, EndsAtTheFirstFailureWithOnlyThePromptsSoFar) {
  using Kind = Failure::Kind;
  const struct {
    std::string_view input;
    std::string output;
    Kind kind;
    Question question;
  } cases[] = {
      {"", prompts_up_to(1), Kind::input_ended, Question::ticker},
      {"abc\n", prompts_up_to(2), Kind::input_ended, Question::shares},
      {"abc\n100\n", prompts_up_to(3), Kind::input_ended, Question::cost},
      {"abc\n100\n10\n", prompts_up_to(4), Kind::input_ended, Question::high},
      {"abc\n100\n10\n12\n", prompts_up_to(5), Kind::input_ended, Question::step},
      {"abc\n100\n10\n12\n1\n", example_output, Kind::input_ended, Question::pause},
      {"abc\n100\n10\n12\n1", example_output, Kind::input_ended, Question::pause},
      {"abc\n100\n10\n12\n1\r", example_output, Kind::input_ended, Question::pause},
      {"abc\n100\n10\n12\n1\r\n", example_output, Kind::input_ended, Question::pause},
      {"ab\xff\n", prompts_up_to(1), Kind::not_utf8, Question::ticker},
      {"abc\n1,000\n", prompts_up_to(2), Kind::not_a_number, Question::shares},
      {"abc\n\n", prompts_up_to(2), Kind::not_a_number, Question::shares},
      {"abc\n   \n", prompts_up_to(2), Kind::not_a_number, Question::shares},
      {"abc\n100\n$10\n", prompts_up_to(3), Kind::not_a_number, Question::cost},
      {"abc\n100\n10\ntwelve\n", prompts_up_to(4), Kind::not_a_number, Question::high},
      {"abc\n100\n10\n12\n1 0\n", prompts_up_to(5), Kind::not_a_number, Question::step},
      {"abc\n100\n1\0"
       "0\n"sv,
       prompts_up_to(3), Kind::not_a_number, Question::cost},
      {"abc\n100\n10\n12\n\xc0\x80\n", prompts_up_to(5), Kind::not_utf8, Question::step},
      {"abc\n100\n10\n12\n0\n", prompts_up_to(5), Kind::endless, Question::step},
      {"abc\n100\n0\n1e300\n1\n", prompts_up_to(5), Kind::endless, Question::step},
      {"abc\n100\n10\ninf\n1\n", prompts_up_to(5), Kind::endless, Question::step},
      {"abc\n100\n-inf\n12\n1\n", prompts_up_to(5), Kind::endless, Question::step},
  };
  for (const auto& c : cases) {
    const RunResult result = run(c.input);
    EXPECT_EQ(result.output, c.output) << c.input;
    // Ends the test on an empty failure, since the next two checks dereference it.
    ASSERT_TRUE(result.failure) << c.input;
    EXPECT_EQ(result.failure->kind, c.kind) << c.input;
    EXPECT_EQ(result.failure->question, c.question) << c.input;
  }
}

// Positions count from 1: in 1,000 the comma is character 2, and in 1e the missing digit is at 3,
// one past the end. Control and invalid bytes are expected as escapes such as \x1B, not raw.
TEST(Diagnostic, SaysWhichAnswerWhatIsWrongAndWhatWouldDo) {
  const std::string forms =
      "; a number is digits with an optional sign, one point and an exponent, such as 1000, "
      "12.5, .10, 1_000, 1e3, inf or nan\n";
  const struct {
    std::string_view input;
    // The $9,007,199,254,740,992.00 in the 1e300 case is 2^53, where adding 1 to a double rounds
    // back to the same value.
    std::string text;
  } cases[] = {
      {"abc\n100\n", "sell-ladder: the input ended where the cost per share was expected\n"},
      {"abc\n100\n10\n12\n1\n",
       "sell-ladder: the input ended where the closing line (Enter) was expected\n"},
      {"abc\n1,000\n",
       "sell-ladder: the number of shares \"1,000\" is not a number: \",\" at "
       "character 2 is not allowed there" +
           forms},
      {"abc\n\n", "sell-ladder: the number of shares \"\" is not a number: it is empty" + forms},
      {"abc\n1\n1__0\n",
       "sell-ladder: the cost per share \"1__0\" is not a number: the "
       "underscore at character 2 does not stand between two digits" +
           forms},
      {"abc\n1\n1\n1 2\n",
       "sell-ladder: the projected high \"1 2\" is not a number: white space "
       "at character 2 stands inside the number" +
           forms},
      {"abc\n1\n1\n1\n1e\n",
       "sell-ladder: the price step \"1e\" is not a number: a digit is "
       "missing at character 3" +
           forms},
      {"abc\n1\n\x1b]0;pwned\a\n",
       "sell-ladder: the cost per share \"\\x1B]0;pwned\\x07\" is not a number: \"\\x1B\" at "
       "character 1 is not allowed there" +
           forms},
      {"a\x80"
       "b\n",
       "sell-ladder: the ticker \"a\\x80b\" is not UTF-8 text: byte 2 does not "
       "begin a valid character\n"},
      {"abc\n1\n10\n12\n-1\n",
       "sell-ladder: the table would never end: the price step is zero "
       "or less, so the price never rises above the projected high; give "
       "a positive step\n"},
      {"abc\n1\n0\n1e300\n1\n",
       "sell-ladder: the table would never end: the price step is too small to lift the price "
       "past $9,007,199,254,740,992.00, which is not above the projected high; give a larger step "
       "or a lower high\n"},
      {"abc\n1\n0\nInfinity\n1\n",
       "sell-ladder: the table would never end: no price can rise "
       "above a projected high of infinity; give a finite high\n"},
      {"abc\n1\n-inf\n0\n1\n",
       "sell-ladder: the table would never end: a finite step never "
       "lifts a cost of minus infinity; give a finite cost\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = run(c.input);
    ASSERT_TRUE(result.failure) << c.input;
    EXPECT_EQ(diagnostic(*result.failure), c.text);
  }
  // Built by hand, as the runs above write to a string. A write error belongs to no answer, so the
  // question is none and the error number selects the system's text.
  const Failure write{
      .kind = Failure::Kind::write_failed, .question = Question::none, .error_number = ENOSPC};
  EXPECT_EQ(diagnostic(write),
            "sell-ladder: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace sell_ladder
