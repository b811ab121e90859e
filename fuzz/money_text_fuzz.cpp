// Money text of any 8 bytes taken as a double: the fast path, a ladder
// column and the exact path must give the same text as a plain decimal
// expansion, and reading the text back (commas removed) must land within half
// a cent of the double.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exact_money.hpp"
#include "table/money_text.hpp"

namespace {

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

std::string column_text(sell_ladder::table::MoneyColumn<>& column, double amount) {
  std::array<char, sell_ladder::table::money_text_max_size> text{};
  const char* const end = column.write(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

// The digits and point of grouped money text, checking the commas stand
// between groups of three counted from the point.
std::string ungrouped(const std::string& text) {
  const std::size_t point = text.find('.');
  check(point != std::string::npos && point + 3 == text.size());
  const std::size_t first = text[0] == '-' ? 1 : 0;
  std::string plain = text.substr(0, first);
  for (std::size_t i = first; i < point; ++i) {
    const bool comma_place = (point - i) % 4 == 0;
    check((text[i] == ',') == comma_place && (i != first || !comma_place));
    if (!comma_place) {
      plain += text[i];
    }
  }
  return plain + text.substr(point);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, std::min(size, sizeof bits));
  double amount = 0;
  std::memcpy(&amount, &bits, sizeof amount);

  const std::string exact = sell_ladder::table::money_text_exact(amount);
  check(exact == sell_ladder::test::exact_money(amount));
  check(sell_ladder::table::money_text(amount) == exact);
  check(exact.size() <= sell_ladder::table::money_text_max_size);
  sell_ladder::table::MoneyColumn<> column;
  const double neighbour = std::nextafter(amount, 0.0);
  check(column_text(column, amount) == exact);
  check(column_text(column, neighbour) == sell_ladder::table::money_text_exact(neighbour));
  check(column_text(column, amount) == exact);

  if (std::isfinite(amount)) {
    const long double back = std::strtold(ungrouped(exact).c_str(), nullptr);
    // Both sides are exact in long double here up to one rounding of `back`.
    const long double error = std::fabs(back - static_cast<long double>(amount));
    check(error <= 0.005L * (1 + 1e-15L) + std::fabs(back) * 1e-18L);
  } else {
    check(exact == (std::isnan(amount) ? "nan" : amount < 0 ? "-inf" : "inf"));
  }
  return 0;
}
