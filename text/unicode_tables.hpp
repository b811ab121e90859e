#pragma once

// The Unicode data the program needs, as compact tables. The tables are in
// unicode_tables.cpp, which tools/gen-unicode-tables writes from the Unicode
// Character Database; character.cpp searches them.

#include <array>
#include <cstdint>
#include <span>

namespace sell_ladder::text::unicode_tables {

// Code points first, first + stride, ... up to last upper-case to themselves
// plus delta; in a run of stride 2 the code points between them have no
// upper case of their own. Sorted by first, not overlapping.
struct CaseRun {
  char32_t first;
  char32_t last;
  std::uint8_t stride;
  std::int32_t delta;
};

// A code point whose upper case is two or three code points (0 pads it).
struct SpecialUpper {
  char32_t code_point;
  std::array<char32_t, 3> upper;
};

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The Unicode version the tables were made from, such as "15.0.0".
extern const char unicode_version[];
extern const std::span<const CaseRun> upper_runs;
extern const std::span<const SpecialUpper> special_uppers;  // sorted by code point
extern const std::span<const char32_t> digit_zeros;         // sorted
extern const std::span<const CodeRange> white_space;        // sorted

}  // namespace sell_ladder::text::unicode_tables
