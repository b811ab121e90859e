/*
 * Turns the failure that ended a run into the text shown for it. diagnostic() chooses the wording
 * by the failure's kind and takes the details from the helpers above it, each of which reads only
 * the fields that its kind fills in. Typed text enters the message only through quote(), which
 * escapes line feeds and control characters, so an answer cannot break the line or disturb the
 * terminal. Nothing is written to a stream here and no state is kept between calls.
 */
#include "dialogue/diagnostic.hpp"

#include <array>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "table/money_text.hpp"
#include "text/utf8.hpp"

namespace sell_ladder::dialogue {
namespace {

// Counted in code points of the answer, a byte that does not decode counting as one, and not in
// characters printed: an escape such as \x1B uses up one of the 40.
constexpr std::size_t quote_length = 40;

constexpr std::string_view number_forms =
    "a number is digits with an optional sign, one point and an exponent, "
    "such as 1000, 12.5, .10, 1_000, 1e3, inf or nan";

// What a read asks for; `question` is one of the reads, not none.
std::string_view answer_name(Question question) noexcept {
  assert(question != Question::none);
  switch (question) {
    case Question::ticker: return "the ticker";
    case Question::shares: return "the number of shares";
    case Question::cost: return "the cost per share";
    case Question::high: return "the projected high";
    case Question::step: return "the price step";
    // Both cases leave the switch for the return below; with no default, a compiler that checks
    // enum switches can report a Question added later.
    case Question::pause:
    case Question::none: break;
  }
  return "the closing line (Enter)";
}

// Appends `value` as an escape of `digits` hex digits after `prefix`.
void append_escape(std::string& out, std::string_view prefix, char32_t value, int digits) {
  // Room for the eight hex digits a 32-bit value can need and the terminating null. `digits` is
  // only a minimum width: 0x85 with 4 gives "0085".
  std::array<char, 16> hex{};
  std::snprintf(hex.data(), hex.size(), "%0*X", digits, static_cast<unsigned>(value));
  out += prefix;
  out += hex.data();
}

// True for characters that could move the cursor or reorder the text.
bool is_control(char32_t c) noexcept {
  // Every range lies below 0x10000, so the four digits that quote() asks for are enough.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The code point at 1-based character `position` of well-formed text, which
// has at least that many.
std::string_view character_at(std::string_view text, std::size_t position) noexcept {
  // Steps over position - 1 code points. In "1é5", position 2 drops "1" and returns the two bytes
  // of "é". Malformed text would decode with size 0 and stop the stepping; ask() has checked the
  // answer before its number is read.
  assert(position >= 1 && !text::first_invalid_utf8(text));
  for (std::size_t i = 1; i < position; ++i) {
    assert(!text.empty());
    text.remove_prefix(text::decode_utf8(text).size);
  }
  return text.substr(0, text::decode_utf8(text).size);
}

// What is wrong with the number; the failure has a number error.
std::string number_problem(const Failure& failure) {
  assert(failure.number_error != NumberError::none);
  const std::string at = "character " + std::to_string(failure.position);
  switch (failure.number_error) {
    case NumberError::empty: return "it is empty";
    case NumberError::bad_character:
      // The character goes through quote() too, as it may itself be a control character.
      return quote(character_at(failure.answer.view(), failure.position)) + " at " + at +
             " is not allowed there";
    case NumberError::space_inside: return "white space at " + at + " stands inside the number";
    case NumberError::misplaced_underscore:
      return "the underscore at " + at + " does not stand between two digits";
    case NumberError::none:
    case NumberError::missing_digit: break;
  }
  return "a digit is missing at " + at;
}

// Why the table would never end; the check found that it would not.
std::string endless_problem(const table::EndlessCheck& check) {
  assert(check.reason != table::Endless::no);
  switch (check.reason) {
    case table::Endless::step_not_positive:
      return "the price step is zero or less, so the price never rises above the "
             "projected high; give a positive step";
    case table::Endless::high_infinite:
      return "no price can rise above a projected high of infinity; give a finite high";
    case table::Endless::cost_minus_infinity:
      return "a finite step never lifts a cost of minus infinity; give a finite cost";
    case table::Endless::no:
    case table::Endless::step_too_small: break;
  }
  // Only this reason uses stops_at; the other messages follow from the reason alone.
  return "the price step is too small to lift the price past $" +
         table::money_text(check.stops_at) +
         ", which is not above the projected high; give a larger step or a lower high";
}

}  // namespace

std::string quote(std::string_view answer) {
  std::string out = "\"";
  for (std::size_t count = 0; !answer.empty(); ++count) {
    // Tested only while text is left, so an answer of exactly 40 characters gets no dots and one
    // of 41 does.
    if (count == quote_length) {
      out += "...";
      break;
    }
    const text::CodePoint point = text::decode_utf8(answer);
    if (point.size == 0) {
      // Size 0 marks a byte that begins no valid sequence. One byte is dropped by hand, or the
      // loop would never advance. Without the cast, a signed char 0xFF would widen to 0xFFFFFFFF
      // and print eight digits.
      append_escape(out, "\\x", static_cast<unsigned char>(answer.front()), 2);
      answer.remove_prefix(1);
      continue;
    }
    const char32_t c = point.value;
    // Escaping the backslash keeps a typed \x1B, shown as \\x1B, distinct from a real escape
    // character.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (is_control(c)) {
      append_escape(out, c < 0x80 ? "\\x" : "\\u", c, c < 0x80 ? 2 : 4);
    } else {
      out += answer.substr(0, point.size);
    }
    answer.remove_prefix(point.size);
  }
  out += '"';
  return out;
}

std::string diagnostic(const Failure& failure) {
  std::string text = "sell-ladder: ";
  switch (failure.kind) {
    case Failure::Kind::input_ended:
      text += "the input ended where ";
      text += answer_name(failure.question);
      text += " was expected";
      break;
    case Failure::Kind::read_failed:
      text += "cannot read standard input: ";
      text += std::strerror(failure.error_number);
      break;
    case Failure::Kind::not_utf8:
      text += answer_name(failure.question);
      text += ' ';
      text += quote(failure.answer.view());
      // This position is a 0-based byte offset, hence the + 1: offset 0 is reported as byte 1.
      // Number errors carry a 1-based character position, printed as it stands.
      text += " is not UTF-8 text: byte " + std::to_string(failure.position + 1) +
              " does not begin a valid character";
      break;
    case Failure::Kind::not_a_number:
      text += answer_name(failure.question);
      text += ' ';
      text += quote(failure.answer.view());
      text += " is not a number: " + number_problem(failure) + "; ";
      text += number_forms;
      break;
    case Failure::Kind::endless:
      text += "the table would never end: " + endless_problem(failure.endless);
      break;
    case Failure::Kind::write_failed:
      text += "cannot write to standard output: ";
      text += std::strerror(failure.error_number);
      break;
  }
  text += '\n';
  return text;
}

}  // namespace sell_ladder::dialogue
