/*
 * Pairs each failing input with the exact output written before the stop and with the kind and
 * question of the failure. The expected output comes from the shared prompts and example run, so
 * the table follows their wording.
 */
#pragma once

// The runs that end in failure, one table for the dialogue's tests in this
// process and for the built program's end-to-end tests.

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/diagnostic.hpp"
#include "program_output.hpp"

namespace sell_ladder::test {

using dialogue::Failure;
using dialogue::Question;

// A run that ends in failure: its input, what standard output then holds,
// and which failure at which read ends it.
struct FailureCase {
  // A view, not a copy: it must refer to storage that outlives the table, as the string literals
  // below do.
  std::string_view input;
  std::string output;
  Failure::Kind kind;
  // The read that was under way when the run ended. For pause there is no sixth prompt to expect;
  // the output is the whole example run.
  Question question;
};

// The table is built on the first call and the same object is returned each time. Its rows read
// the prompts and example_output, so the first call must come after those are initialised.
inline const std::vector<FailureCase>& failure_cases() {
  using namespace std::literals;
  // Output and question go together: $10 fails at the third answer, so three prompts are expected
  // with Question::cost. The sv suffix keeps the NUL inside its input, and that literal is split
  // because \0 followed directly by 0 would be read as one octal escape.
  static const std::vector<FailureCase> cases = {

      {"", prompts_up_to(1), Failure::Kind::input_ended, Question::ticker},
      {"abc\n", prompts_up_to(2), Failure::Kind::input_ended, Question::shares},
      {"abc\n100\n", prompts_up_to(3), Failure::Kind::input_ended, Question::cost},
      {"abc\n100\n10\n", prompts_up_to(4), Failure::Kind::input_ended, Question::high},
      {"abc\n100\n10\n12\n", prompts_up_to(5), Failure::Kind::input_ended, Question::step},
      {"abc\n100\n10\n12\n1\n", example_output, Failure::Kind::input_ended, Question::pause},
      {"abc\n100\n10\n12\n1", example_output, Failure::Kind::input_ended, Question::pause},
      {"abc\n100\n10\n12\n1\r", example_output, Failure::Kind::input_ended, Question::pause},
      {"abc\n100\n10\n12\n1\r\n", example_output, Failure::Kind::input_ended, Question::pause},
      {"ab\xff\n", prompts_up_to(1), Failure::Kind::not_utf8, Question::ticker},
      {"abc\n1,000\n", prompts_up_to(2), Failure::Kind::not_a_number, Question::shares},
      {"abc\n\n", prompts_up_to(2), Failure::Kind::not_a_number, Question::shares},
      {"abc\n   \n", prompts_up_to(2), Failure::Kind::not_a_number, Question::shares},
      {"abc\n100\n$10\n", prompts_up_to(3), Failure::Kind::not_a_number, Question::cost},
      {"abc\n100\n10\ntwelve\n", prompts_up_to(4), Failure::Kind::not_a_number, Question::high},
      {"abc\n100\n10\n12\n1 0\n", prompts_up_to(5), Failure::Kind::not_a_number, Question::step},
      {"abc\n100\n1\0"
       "0\n"sv,
       prompts_up_to(3), Failure::Kind::not_a_number, Question::cost},
      {"abc\n100\n10\n12\n\xc0\x80\n", prompts_up_to(5), Failure::Kind::not_utf8, Question::step},
      {"abc\n100\n10\n12\n0\n", prompts_up_to(5), Failure::Kind::endless, Question::step},
      {"abc\n100\n0\n1e300\n1\n", prompts_up_to(5), Failure::Kind::endless, Question::step},
      {"abc\n100\n10\ninf\n1\n", prompts_up_to(5), Failure::Kind::endless, Question::step},
      {"abc\n100\n-inf\n12\n1\n", prompts_up_to(5), Failure::Kind::endless, Question::step},
      {"abc\n100\n10\n12 dollars\n", prompts_up_to(4), Failure::Kind::not_a_number, Question::high},
      {"abc\n100\n10\n12\n.\n", prompts_up_to(5), Failure::Kind::not_a_number, Question::step},
      {"\xfe\n", prompts_up_to(1), Failure::Kind::not_utf8, Question::ticker},
  };
  return cases;
}

}  // namespace sell_ladder::test
