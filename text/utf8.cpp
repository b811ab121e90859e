/*
 * Decodes, checks and writes UTF-8. Decoding and checking share one table of lead bytes, so
 * first_invalid_utf8 accepts exactly what decode_utf8 can decode. append_utf8 is looser: it also
 * writes surrogates, which the other two reject.
 */
#include "text/utf8.hpp"

#include <array>
#include <cassert>

namespace sell_ladder::text {
namespace {

// The rows do not overlap, so the first match is the only one. The row for 0xED stops at 0x9F
// because 0xED 0xA0 would begin the surrogate U+D800.
constexpr std::array<Utf8LeadRange, 8> lead_ranges = {{
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

}  // namespace

const Utf8LeadRange* utf8_lead_range(unsigned char lead) noexcept {
  for (const Utf8LeadRange& range : lead_ranges) {
    if (lead >= range.first && lead <= range.last) {
      return &range;
    }
  }
  return nullptr;
}

CodePoint decode_utf8(std::string_view text) noexcept {
  assert(!text.empty());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    return {lead, 1};
  }
  const Utf8LeadRange* range = utf8_lead_range(byte(0));
  // The length test must come before byte(1) is read; every row has a size of at least 2, so
  // passing it means that byte exists.
  if (range == nullptr || text.size() < range->size || byte(1) < range->second_low ||
      byte(1) > range->second_high) {
    return {0, 0};
  }
  // The lead byte keeps 7 - size bits of the value, each later byte 6.
  char32_t value = lead & ((1U << (7 - range->size)) - 1);
  for (std::size_t i = 1; i < range->size; ++i) {
    if ((byte(i) & 0xC0U) != 0x80) {
      return {0, 0};
    }
    // For 0xC3 0x9F the lead leaves 3, and (3 << 6) | 0x1F is 0xDF.
    value = (value << 6) | (byte(i) & 0x3FU);
  }
  return {value, range->size};
}

std::optional<std::size_t> first_invalid_utf8(std::string_view text) noexcept {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const CodePoint point = decode_utf8(text.substr(at));
    if (point.size == 0) {
      return at;
    }
    at += point.size;
  }
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t code_point) {
  assert(code_point <= 0x10FFFF);
  const auto byte = [](char32_t bits) {
    return static_cast<char>(static_cast<unsigned char>(bits));
  };
  // The limits follow from the payload: one byte holds 7 bits, two hold 11, three 16 and four 21.
  if (code_point < 0x80) {
    out += byte(code_point);
  } else if (code_point < 0x800) {
    out += byte(0xC0 | (code_point >> 6));
    out += byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+20AC splits into 0x2, 0x02 and 0x2C, written as 0xE2 0x82 0xAC.
    out += byte(0xE0 | (code_point >> 12));
    out += byte(0x80 | ((code_point >> 6) & 0x3F));
    out += byte(0x80 | (code_point & 0x3F));
  } else {
    out += byte(0xF0 | (code_point >> 18));
    out += byte(0x80 | ((code_point >> 12) & 0x3F));
    out += byte(0x80 | ((code_point >> 6) & 0x3F));
    out += byte(0x80 | (code_point & 0x3F));
  }
}

}  // namespace sell_ladder::text
