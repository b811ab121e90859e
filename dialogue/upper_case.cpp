#include "dialogue/upper_case.hpp"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <cassert>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "dialogue/utf8.hpp"

namespace sell_ladder {
namespace {

// ICU counts in int32_t: longer texts go through in pieces of this size,
// cut between characters (root-locale upper-casing needs no context).
constexpr std::size_t piece_size = std::size_t{1} << 24;

struct CaseMapClose {
  void operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }
};

// Upper-cases one piece of at most piece_size bytes, appending to `out`.
void append_upper(const UCaseMap* map, std::string_view piece, std::string& out) {
  assert(piece.size() <= piece_size);
  const std::size_t start = out.size();
  // Most text keeps its length; a longer result is measured and redone.
  std::size_t capacity = piece.size() + 16;
  for (;;) {
    out.resize(start + capacity);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucasemap_utf8ToUpper(map, out.data() + start, static_cast<int32_t>(capacity), piece.data(),
                             static_cast<int32_t>(piece.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      capacity = static_cast<std::size_t>(length);
      continue;
    }
    if (U_FAILURE(status)) {
      throw std::runtime_error(u_errorName(status));
    }
    out.resize(start + static_cast<std::size_t>(length));
    return;
  }
}

}  // namespace

std::string upper_case(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // "" is ICU's root locale: the same mapping whatever the user's locale.
  const std::unique_ptr<UCaseMap, CaseMapClose> map(ucasemap_open("", 0, &status));
  if (U_FAILURE(status)) {
    throw std::runtime_error(u_errorName(status));
  }
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), piece_size);
    // Back up to the start of a character.
    while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0U) == 0x80) {
      --size;
    }
    append_upper(map.get(), text.substr(0, size), out);
    text.remove_prefix(size);
  }
  return out;
}

}  // namespace sell_ladder
