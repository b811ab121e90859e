// Nanoseconds per amount of money text on the kinds of values it meets.

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "table/money_text.hpp"

namespace {

using sell_ladder::table::money_text_max_size;

// A ladder column: p += step from 0, one amount per iteration.
template <typename Writer>
void ladder(benchmark::State& state, double step, Writer write) {
  // One buffer serves every iteration, so the timing covers formatting and no allocation.
  std::array<char, money_text_max_size> out{};
  double price = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // Each price builds on the one before, so binary rounding adds up: by cents the values drift
    // slightly off the doubles nearest to whole cents.
    price += step;
    benchmark::DoNotOptimize(write(out.data(), price));
    // Makes the compiler treat the bytes in `out` as read, so the stores that form the text cannot
    // be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

// A fixed set of amounts, cycled through.
void amounts(benchmark::State& state, const std::vector<double>& values) {
  std::array<char, money_text_max_size> out{};
  std::size_t i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(sell_ladder::table::write_money_text(out.data(), values[i]));
    benchmark::ClobberMemory();
    // The mask wraps the index without a division and needs a power of two for the size: with 4096
    // values, 4095 + 1 = 4096, and 4096 & 4095 = 0.
    i = (i + 1) & (values.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

char* plain(char* out, double amount) { return sell_ladder::table::write_money_text(out, amount); }

void BM_LadderCents(benchmark::State& state) { ladder(state, 0.01, plain); }
void BM_LadderDollars(benchmark::State& state) { ladder(state, 1, plain); }

void BM_LadderCentsColumn(benchmark::State& state) {
  // Lives outside the timed loop and is captured by reference, so one column object sees the whole
  // run of rising prices.
  sell_ladder::table::MoneyColumn<> column;
  ladder(state, 0.01, [&](char* out, double amount) { return column.write(out, amount); });
}
void BM_LadderDollarsColumn(benchmark::State& state) {
  sell_ladder::table::MoneyColumn<> column;
  ladder(state, 1, [&](char* out, double amount) { return column.write(out, amount); });
}

// Any 64-bit pattern can come up, so negative values, subnormals, infinities and NaN are possible
// inputs. The fixed seed repeats the same set on every run.
void BM_RandomBits(benchmark::State& state) {
  std::mt19937_64 random(1);
  std::vector<double> values(1 << 12);
  for (auto& v : values) {
    v = std::bit_cast<double>(random());
  }
  amounts(state, values);
}

// Log-uniform between a cent and 10^17: every magnitude the fast path takes.
void BM_RandomMagnitudes(benchmark::State& state) {
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> exponent(-2, 17);
  std::vector<double> values(1 << 12);
  for (auto& v : values) {
    v = std::pow(10.0, exponent(random));
  }
  amounts(state, values);
}

// Magnitudes from 10^18 up to 10^308, above those of BM_RandomMagnitudes. The upper bound stays
// below the largest double, about 1.8 * 10^308, so pow does not overflow to infinity.
void BM_Huge(benchmark::State& state) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> exponent(18, 308);
  std::vector<double> values(1 << 12);
  for (auto& v : values) {
    v = std::pow(10.0, exponent(random));
  }
  amounts(state, values);
}

}  // namespace

BENCHMARK(BM_LadderCents);
BENCHMARK(BM_LadderDollars);
BENCHMARK(BM_LadderCentsColumn);
BENCHMARK(BM_LadderDollarsColumn);
BENCHMARK(BM_RandomBits);
BENCHMARK(BM_RandomMagnitudes);
BENCHMARK(BM_Huge);
