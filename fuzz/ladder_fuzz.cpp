// The ladder of any cost (0 and -0 often), step and shares, and a high some
// steps above the cost and some bit patterns off: every row ShowMeTheMoney writes, its
// columns' states and refills and the cut at the high among them, must be
// the row of the plain loop with every amount by the tests' own exact
// decimal expansion. The output is full after twenty thousand bytes,
// so that a long ladder ends too; what went out must then begin the plain
// loop's rows.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/output.hpp"
#include "console/system_fake.hpp"
#include "exact_money.hpp"
#include "table/endless.hpp"
#include "table/ladder.hpp"

namespace {

constexpr std::size_t output_room = 20'000;

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

double take_double(const std::uint8_t*& data, std::size_t& size) {
  std::uint64_t bits = 0;
  const std::size_t used = std::min(size, sizeof bits);
  std::memcpy(&bits, data, used);
  data += used;
  size -= used;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The plain loop's rows, up to `limit` bytes of them.
std::string exact_rows(double high, double cost, double step, double shares, std::size_t limit) {
  using sell_ladder::test::exact_money;
  std::string text;
  for (double price = cost; high >= price && text.size() < limit;) {
    price = price + step;
    const double gain = price - cost;
    text += "\tSell @ $" + exact_money(price) + "(+$" + exact_money(gain) + ")\t\tTake: $" +
            exact_money(shares * gain) + "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double cost = take_double(data, size);
  const double step = take_double(data, size);
  const double shares = take_double(data, size);
  const unsigned steps = size > 0 ? data[0] : 3;
  const int nudge = size > 1 ? static_cast<int>(data[1] % 7) - 3 : 0;
  // A cost of 0 or -0 a quarter of the time: the gain is then the price.
  if (size > 2 && data[2] < 64) {
    cost = (data[2] & 1U) != 0 ? -0.0 : 0.0;
  }
  double high = cost + step * steps;
  for (int i = 0; i < std::abs(nudge); ++i) {
    high = std::nextafter(high, nudge < 0 ? -INFINITY : INFINITY);
  }
  if (sell_ladder::table::check_endless(high, cost, step).reason !=
      sell_ladder::table::Endless::no) {
    return 0;  // refused before any row
  }
  sell_ladder::console::fake::start({.output_room = output_room});
  sell_ladder::console::Output out;
  sell_ladder::table::ShowMeTheMoney(high, cost, step, shares, out);
  const bool whole = out.flush();
  const std::string& written = sell_ladder::console::fake::output();
  const std::string expected = exact_rows(high, cost, step, shares, output_room + 4096);
  if (whole) {
    check(written == expected);
  } else {
    check(written.size() <= expected.size() && expected.compare(0, written.size(), written) == 0);
  }
  return 0;
}
