#include "dialogue/summary.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "dialogue/printed_text.hpp"
#include "dialogue/site.hpp"
#include "text/upper_case.hpp"

namespace sell_ladder::dialogue {
namespace {

// Whether a byte continues a UTF-8 sequence rather than beginning one.
bool continues_a_character(char byte) noexcept {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Writes the upper case of well-formed UTF-8 `text` a piece at a time.
void write_upper_case(console::Output& out, std::string_view text) {
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), SummaryLine::upper_case_piece);
    while (size < text.size() && continues_a_character(text[size])) {
      --size;
    }
    assert(size > 0);  // a character is at most 4 bytes
    out.write(text::upper_case(text.substr(0, size)));
    text.remove_prefix(size);
  }
}

}  // namespace

void SummaryLine::write_to(console::Output& out) const {
  out.write("\n");
  out.write(printed::summary::ticker);
  write_upper_case(out, ticker);
  out.write(printed::summary::shares);
  out.write(shares);
  out.write(printed::summary::cost);
  out.write(cost);
  out.write(printed::summary::total);
  out.write(total_cost_text);
  out.write(printed::summary::high);
  out.write(high_text);
  out.write(printed::summary::step);
  out.write(step_text);
}

std::string banner_line() {
  std::string line = "\n";
  line += printed::banner;
  line += site_address;
  return line;
}

}  // namespace sell_ladder::dialogue
