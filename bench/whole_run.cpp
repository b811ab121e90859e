// Times whole runs of the program against `cat` of the same output (the
// 10,000,001-row table at cost 0 by whole dollars, and as many rows from a
// cost by cents), the peak memory of a short and a long table, and the
// start-up to the first prompt, also of each OTHER_PROGRAM given (the
// packaged one, say), under its NAME.
//
//   sell_ladder_whole_run PROGRAM EMPTY_PROGRAM WORKDIR ROUNDS [NAME=OTHER_PROGRAM...]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Measure {
  double seconds;
  long max_rss_kib;
};

// Runs argv with standard input from `in` and standard output to `out`.
Measure run(const std::vector<std::string>& argv, const std::string& in, const std::string& out) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // A stream that cannot be opened ends the child as an exec that failed.
    const int input = open(in.c_str(), O_RDONLY);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || null < 0) {
      _exit(127);
    }
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s PROGRAM EMPTY_PROGRAM WORKDIR ROUNDS [NAME=OTHER_PROGRAM...]\n",
                 argv[0]);
    return 2;
  }
  // Other programs whose start-up is measured beside it, each with its name.
  std::vector<std::pair<std::string, std::string>> others;
  for (int i = 5; i < argc; ++i) {
    const std::string named = argv[i];
    const auto equals = named.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "%s: %s is not NAME=OTHER_PROGRAM\n", argv[0], argv[i]);
      return 2;
    }
    others.emplace_back(named.substr(0, equals), named.substr(equals + 1));
  }
  const std::string program = argv[1];
  const std::string empty = argv[2];
  const std::string dir = argv[3];
  const int rounds = std::atoi(argv[4]);
  const std::string long_answers = dir + "/answers-10m";
  const std::string cents_answers = dir + "/answers-10m-cents";
  const std::string short_answers = dir + "/answers-11";
  const std::string long_output = dir + "/output-10m";
  const std::string cents_output = dir + "/output-10m-cents";
  write_file(long_answers, "x\n3.7\n0\n10000000\n1\n\n");
  write_file(cents_answers, "x\n250.5\n12.34\n100012.34\n0.01\n\n");
  write_file(short_answers, "x\n3.7\n0\n10\n1\n\n");
  run({program}, long_answers, long_output);  // the files that cat copies
  run({program}, cents_answers, cents_output);

  double best_program = 1e9;
  double best_cat = 1e9;
  double best_cents = 1e9;
  double best_cents_cat = 1e9;
  for (int i = 0; i < rounds; ++i) {
    best_program = std::min(best_program, run({program}, long_answers, "/dev/null").seconds);
    best_cat = std::min(best_cat, run({"cat", long_output}, "/dev/null", "/dev/null").seconds);
    best_cents = std::min(best_cents, run({program}, cents_answers, "/dev/null").seconds);
    best_cents_cat =
        std::min(best_cents_cat, run({"cat", cents_output}, "/dev/null", "/dev/null").seconds);
  }
  const double rows = 10'000'001;
  std::printf("whole run, 10,000,001 rows to /dev/null: %.3f s (best of %d)\n", best_program,
              rounds);
  std::printf("cat of the same %.0f MB:                  %.3f s\n",
              static_cast<double>(std::ifstream(long_output, std::ios::ate).tellg()) / 1e6,
              best_cat);
  std::printf("ratio to cat:                            %.2fx\n", best_program / best_cat);
  std::printf("rows per second:                         %.1f million\n", rows / best_program / 1e6);
  std::printf(
      "the same rows from cost 12.34 by 0.01 (250.5 shares, %.0f MB): %.3f s, cat %.3f s, "
      "ratio %.2fx\n",
      static_cast<double>(std::ifstream(cents_output, std::ios::ate).tellg()) / 1e6, best_cents,
      best_cents_cat, best_cents / best_cents_cat);

  const long short_rss = run({program}, short_answers, "/dev/null").max_rss_kib;
  const long long_rss = run({program}, long_answers, "/dev/null").max_rss_kib;
  std::printf("peak memory, 11 rows / 10,000,001 rows:  %ld KiB / %ld KiB (difference %ld KiB)\n",
              short_rss, long_rss, long_rss - short_rss);

  // Start-up: from the spawn to the end of the input at the first prompt
  // (standard input is /dev/null), against an empty program built alike.
  // The two alternate, so that both see the same state of the machine.
  const int spawns = std::max(400, 60 * rounds);
  std::vector<double> starts;
  std::vector<double> empties;
  std::vector<std::vector<double>> other_starts(others.size());
  for (int i = 0; i < spawns; ++i) {
    starts.push_back(run({program}, "/dev/null", "/dev/null").seconds);
    empties.push_back(run({empty}, "/dev/null", "/dev/null").seconds);
    for (std::size_t j = 0; j < others.size(); ++j) {
      other_starts[j].push_back(run({others[j].second}, "/dev/null", "/dev/null").seconds);
    }
  }
  const double start_median = median(starts);
  const double empty_median = median(empties);
  std::printf("start-up to the end of input at the first prompt, median of %d spawns:\n", spawns);
  std::printf("  sell-ladder </dev/null:                %.3f ms\n", start_median * 1e3);
  std::printf("  empty C++ program:                     %.3f ms\n", empty_median * 1e3);
  std::printf("  difference:                            %+.3f ms\n",
              (start_median - empty_median) * 1e3);
  for (std::size_t j = 0; j < others.size(); ++j) {
    const double other_median = median(other_starts[j]);
    std::printf("  %s: %.3f ms (%+.3f ms)\n", others[j].first.c_str(), other_median * 1e3,
                (other_median - empty_median) * 1e3);
  }
  std::remove(long_output.c_str());
  std::remove(cents_output.c_str());
  return 0;
}
