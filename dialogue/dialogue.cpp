#include "dialogue/dialogue.hpp"

#include <string>
#include <string_view>

#include "base/text_buffer.hpp"
#include "dialogue/number_syntax.hpp"
#include "dialogue/printed_text.hpp"
#include "dialogue/summary.hpp"
#include "table/endless.hpp"
#include "table/ladder.hpp"
#include "table/money_text.hpp"
#include "text/utf8.hpp"

// Names: the run's values keep the names they are known by. stop is the
// projected high and increment the price step (stopfloat, incrementfloat as
// numbers, stopfloatstr, incrementfloatstr as money text); valuecostfloat is
// the total cost (shares times cost), valuecost its money text and
// valuecostprintstr the summary line.
// The answers are kept in base::TextBuffer and written out from there, never
// copied: a run takes the answers' length and a constant, however long they
// are.
// The ladder's names: table/ladder.hpp.

namespace sell_ladder::dialogue {

using console::LineReader;
using console::Output;
using table::Endless;
using table::EndlessCheck;

namespace {

// A failed write belongs to no question.
Failure write_failure(const Output& out) {
  return {
      .kind = Failure::Kind::write_failed, .question = Question::none, .error_number = out.error()};
}

// The failure, if any, of reading a line for `question`: at the end of the
// input, or when reading failed.
std::optional<Failure> line_failure(const LineReader& in, LineReader::Status status,
                                    Question question) {
  switch (status) {
    case LineReader::Status::line: return std::nullopt;
    case LineReader::Status::end:
      return Failure{.kind = Failure::Kind::input_ended, .question = question};
    case LineReader::Status::error: break;
  }
  return Failure{
      .kind = Failure::Kind::read_failed, .question = question, .error_number = in.error()};
}

// Writes and flushes the prompt, then reads the answer, which must be UTF-8.
std::optional<Failure> ask(LineReader& in, Output& out, Question question, std::string_view prompt,
                           base::TextBuffer& answer) {
  out.write(prompt);
  if (!out.flush()) {
    return write_failure(out);
  }
  if (auto failure = line_failure(in, in.read_line(answer), question)) {
    return failure;
  }
  // The one check of the answer's bytes: what reads it later may take it
  // as well-formed.
  if (const auto bad = text::first_invalid_utf8(answer.view())) {
    return Failure{.kind = Failure::Kind::not_utf8,
                   .question = question,
                   .answer = std::move(answer),
                   .position = *bad};
  }
  return std::nullopt;
}

// Asks a question whose answer is a number, and reads it at once.
std::optional<Failure> ask_number(LineReader& in, Output& out, Question question,
                                  std::string_view prompt, base::TextBuffer& answer,
                                  double& number) {
  if (auto failure = ask(in, out, question, prompt, answer)) {
    return failure;
  }
  const NumberRead read = read_number(answer.view());
  if (read.error != NumberError::none) {
    return Failure{.kind = Failure::Kind::not_a_number,
                   .question = question,
                   .answer = std::move(answer),
                   .number_error = read.error,
                   .position = read.position};
  }
  number = read.value;
  return std::nullopt;
}

}  // namespace

std::optional<Failure> run_dialogue(LineReader& in, Output& out) {
  base::TextBuffer ticker;
  base::TextBuffer shares;
  base::TextBuffer cost;
  base::TextBuffer stop;
  base::TextBuffer increment;
  double sharesfloat = 0;
  double costfloat = 0;
  double stopfloat = 0;
  double incrementfloat = 0;

  if (auto failure = ask(in, out, Question::ticker, printed::prompts::ticker, ticker)) {
    return failure;
  }
  if (auto failure =
          ask_number(in, out, Question::shares, printed::prompts::shares, shares, sharesfloat)) {
    return failure;
  }
  if (auto failure = ask_number(in, out, Question::cost, printed::prompts::cost, cost, costfloat)) {
    return failure;
  }
  if (auto failure = ask_number(in, out, Question::high, printed::prompts::high, stop, stopfloat)) {
    return failure;
  }
  const std::string stopfloatstr = table::money_text(stopfloat);
  if (auto failure =
          ask_number(in, out, Question::step, printed::prompts::step, increment, incrementfloat)) {
    return failure;
  }
  const std::string incrementfloatstr = table::money_text(incrementfloat);

  // A table that would never end is refused before anything else is written.
  const EndlessCheck endless = table::check_endless(stopfloat, costfloat, incrementfloat);
  if (endless.reason != Endless::no) {
    return Failure{.kind = Failure::Kind::endless, .question = Question::step, .endless = endless};
  }

  const double valuecostfloat = sharesfloat * costfloat;
  const std::string valuecost = table::money_text(valuecostfloat);
  const SummaryLine valuecostprintstr{ticker.view(), shares.view(), cost.view(),
                                      valuecost,     stopfloatstr,  incrementfloatstr};
  const std::string banner = banner_line();

  out.write(banner);
  out.write("\n");
  valuecostprintstr.write_to(out);
  out.write("\n\n");
  table::ShowMeTheMoney(stopfloat, costfloat, incrementfloat, sharesfloat, out);
  if (out.failed()) {
    return write_failure(out);
  }
  valuecostprintstr.write_to(out);
  out.write("\n");
  out.write(banner);
  out.write("\n");
  if (!out.flush()) {
    return write_failure(out);
  }

  // The closing pause: one more line, whatever its bytes, dropped as it is
  // read.
  return line_failure(in, in.skip_line(), Question::pause);
}

}  // namespace sell_ladder::dialogue
