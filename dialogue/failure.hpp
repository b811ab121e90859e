#pragma once

#include <cstddef>

#include "base/text_buffer.hpp"
#include "dialogue/number_syntax.hpp"
#include "table/endless.hpp"

namespace sell_ladder::dialogue {

// The reads of a run, in order, and none for a failure that belongs to no
// read (a failed write).
enum class Question { ticker, shares, cost, high, step, pause, none };

// Everything that ends a run with failure.
struct Failure {
  enum class Kind {
    input_ended,   // end of input where `question`'s line was expected
    read_failed,   // reading standard input failed (`error_number`)
    not_utf8,      // `answer` is not UTF-8; first bad byte at `position` (0-based)
    not_a_number,  // `answer` breaks the number syntax (`number_error`, `position`)
    endless,       // the table would never end (`endless`)
    write_failed,  // writing standard output failed (`error_number`)
  };
  Kind kind = Kind::input_ended;
  Question question = Question::ticker;
  base::TextBuffer answer{};
  NumberError number_error = NumberError::none;
  std::size_t position = 0;
  table::EndlessCheck endless{};
  int error_number = 0;
};

}  // namespace sell_ladder::dialogue
