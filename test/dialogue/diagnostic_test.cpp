// The diagnostics: which answer or stream, what is wrong, what would do, and
// answers quoted so that they cannot drive the terminal.

#include "dialogue/diagnostic.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "dialogue_run.hpp"

namespace sell_ladder::dialogue {
namespace {

using namespace std::literals;

TEST(Quote, EscapesWhatCouldDriveTheTerminal) {
  const struct {
    std::string_view answer;
    std::string_view quoted;
  } cases[] = {
      {"abc", R"("abc")"},
      {"", R"("")"},
      {"a\x1b[2J", R"("a\x1B[2J")"},
      {"\t\r\n", R"("\t\r\n")"},
      {"\0"sv, R"("\x00")"},
      {"\x7f", R"("\x7F")"},
      {"\xc2\x9b", R"("\u009B")"},      // C1 control sequence introducer
      {"\xe2\x80\xae", R"("\u202E")"},  // right-to-left override
      // The other characters that move or break the line: the line and
      // paragraph separators, and the bidirectional embeddings, overrides
      // and isolates, each range's ends and the characters just past them.
      {"1\xe2\x80\xa7", "\"1\xe2\x80\xa7\""},  // U+2027, a hyphenation point
      {"1\xe2\x80\xa8", R"("1\u2028")"},       // line separator
      {"1\xe2\x80\xa9", R"("1\u2029")"},       // paragraph separator
      {"1\xe2\x80\xaa", R"("1\u202A")"},       // left-to-right embedding
      {"1\xe2\x80\xad", R"("1\u202D")"},       // left-to-right override
      {"1\xe2\x80\xaf", "\"1\xe2\x80\xaf\""},  // U+202F, a narrow no-break space
      {"1\xe2\x81\xa5", "\"1\xe2\x81\xa5\""},  // U+2065, unassigned
      {"1\xe2\x81\xa6", R"("1\u2066")"},       // left-to-right isolate
      {"1\xe2\x81\xa9", R"("1\u2069")"},       // pop directional isolate
      {"1\xe2\x81\xaa", "\"1\xe2\x81\xaa\""},  // U+206A, inhibit symmetric swapping
      {"\xff", R"("\xFF")"},
      {"say \"hi\" \\", R"("say \"hi\" \\")"},
      {"١٠٠", R"("١٠٠")"},
      {"12345678901234567890123456789012345678901",
       R"("1234567890123456789012345678901234567890...")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quote(c.answer), c.quoted);
  }
}

// Character positions count from 1, and a missing digit is placed one past the end, so "1e" gives
// character 3. The never-ending tables have no closing line in their input, yet they are not
// reported as ended input: that check has to come before the closing line is read.
TEST(Diagnostic, SaysWhichAnswerWhatIsWrongAndWhatWouldDo) {
  // Shared ending of the "is not a number" messages; the other kinds of failure go without it.
  const std::string forms =
      "; a number is digits with an optional sign, one point and an exponent, such as 1000, "
      "12.5, .10, 1_000, 1e3, inf or nan\n";
  const struct {
    std::string_view input;
    // For the high of 1e300 the price climbs by 1 from 0 until 2^53 = 9,007,199,254,740,992, where
    // adding 1 rounds back to the same double, hence the amount in that text.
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
    const test::DialogueRun result = test::run_dialogue_on(c.input);
    // Stops the test here if the run succeeded, because the next line dereferences the failure.
    ASSERT_TRUE(result.failure) << c.input;
    EXPECT_EQ(diagnostic(*result.failure), c.text);
  }
  // Built by hand, as no input leads to a failed write. It belongs to no question, so the text
  // names the stream, and its ending is the system's own wording for ENOSPC.
  const Failure write{
      .kind = Failure::Kind::write_failed, .question = Question::none, .error_number = ENOSPC};
  EXPECT_EQ(diagnostic(write),
            "sell-ladder: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace sell_ladder::dialogue
