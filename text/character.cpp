/*
 * Answers three questions about a single code point, its upper case, its digit value and whether
 * it is white space, by binary search in the sorted tables of unicode_tables. Upper case and
 * digits settle ASCII by arithmetic before they touch a table. No call keeps state, so the
 * functions may be called in any order.
 */
#include "text/character.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>

#include "text/unicode_tables.hpp"

namespace sell_ladder::text {
namespace {

using unicode_tables::CaseRun;
using unicode_tables::CodeRange;
using unicode_tables::SpecialUpper;

// The last entry of a table sorted by `first` that starts at or before
// `code_point`, or nullptr.
template <typename Entry>
const Entry* entry_at_or_before(std::span<const Entry> table, char32_t code_point) noexcept {
  // upper_bound finds the first entry that starts after code_point, so the one before it is the
  // only candidate. Its end is not looked at here; callers must still compare with `last`.
  const auto after = std::upper_bound(table.begin(), table.end(), code_point,
                                      [](char32_t c, const Entry& e) { return c < e.first; });
  return after == table.begin() ? nullptr : &*(after - 1);
}

}  // namespace

UpperCase full_upper_case(char32_t code_point) noexcept {
  if (code_point < 0x80) {
    const bool lower = code_point >= U'a' && code_point <= U'z';
    return {{lower ? code_point - 0x20 : code_point, 0, 0}, 1};
  }
  const auto special = std::lower_bound(
      unicode_tables::special_uppers.begin(), unicode_tables::special_uppers.end(), code_point,
      [](const SpecialUpper& e, char32_t c) { return e.code_point < c; });
  if (special != unicode_tables::special_uppers.end() && special->code_point == code_point) {
    // A third element of 0 is padding, so {S, S, 0} has size 2.
    const std::size_t size = special->upper[2] != 0 ? 3 : 2;
    return {special->upper, size};
  }
  const CaseRun* run = entry_at_or_before(unicode_tables::upper_runs, code_point);
  // In a run from 0x101 with stride 2 and delta -1, 0x103 becomes 0x102, while 0x102 is off the
  // stride and stays itself.
  if (run != nullptr && code_point <= run->last && (code_point - run->first) % run->stride == 0) {
    // Signed, because delta may be negative and char32_t would wrap.
    const auto upper = static_cast<std::int64_t>(code_point) + run->delta;
    assert(upper > 0 && upper <= 0x10FFFF);
    return {{static_cast<char32_t>(upper), 0, 0}, 1};
  }
  return {{code_point, 0, 0}, 1};
}

int decimal_digit_value(char32_t code_point) noexcept {
  if (code_point < 0x80) {
    return code_point >= U'0' && code_point <= U'9' ? static_cast<int>(code_point - U'0') : -1;
  }
  const auto after = std::upper_bound(unicode_tables::digit_zeros.begin(),
                                      unicode_tables::digit_zeros.end(), code_point);
  if (after == unicode_tables::digit_zeros.begin()) {
    return -1;
  }
  // The nearest zero at or below starts the digits: U+0663 less U+0660 is 3, and 10 or more lies
  // past them.
  const char32_t offset = code_point - *(after - 1);
  return offset < 10 ? static_cast<int>(offset) : -1;
}

bool is_white_space(char32_t code_point) noexcept {
  const CodeRange* range = entry_at_or_before(unicode_tables::white_space, code_point);
  return range != nullptr && code_point <= range->last;
}

}  // namespace sell_ladder::text
