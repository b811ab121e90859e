// Times whole runs of the program in turns with an earlier program (the
// last release's, say) and `cat` of the same output, pinned to one CPU
// where the machine allows, for three ladders of 10,000,001 rows: cost 0
// by whole dollars and by cents (the gain written from the price's text),
// and from a cost by cents (the gain column of its own). Each round runs
// every program once, in an order that turns round by round; a ladder's
// figures are medians over the rounds: each program's time, and its time
// over the earlier program's and over cat's in the same round. Then the
// peak memory of a short and a long table and of answers of 1 GB (the
// shares' digits, the ticker, the closing line), and the start-up to the first
// prompt, also of each OTHER_PROGRAM given (the packaged one, say), under
// its NAME; the other programs run in the rounds too.
//
//   sell_ladder_whole_run PROGRAM EARLIER_NAME=EARLIER_PROGRAM EMPTY_PROGRAM WORKDIR ROUNDS
//                         [NAME=OTHER_PROGRAM...]

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

// A program under its name.
struct Named {
  std::string name;
  std::string path;
};

// NAME=PATH as a Named, or nothing.
std::optional<Named> named(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    return std::nullopt;
  }
  return Named{text.substr(0, equals), text.substr(equals + 1)};
}

// Pins this process, and so every program it starts, to the last CPU it
// may run on, and says which; or says why not.
std::string pin() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    return "not pinned (the allowed CPUs are unknown)";
  }
  for (std::size_t cpu = CPU_SETSIZE; cpu-- > 0;) {
    if (CPU_ISSET(cpu, &allowed)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      if (sched_setaffinity(0, sizeof one, &one) != 0) {
        return "not pinned (the machine refuses)";
      }
      return "pinned to CPU " + std::to_string(cpu);
    }
  }
  return "not pinned (no CPU allowed)";
}

struct Ladder {
  const char* name;
  const char* answers;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM EARLIER_NAME=EARLIER_PROGRAM EMPTY_PROGRAM WORKDIR ROUNDS "
                 "[NAME=OTHER_PROGRAM...]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const auto earlier = named(argv[2]);
  const std::string empty = argv[3];
  const std::string dir = argv[4];
  const int rounds = std::atoi(argv[5]);
  // Other programs measured beside it, each with its name.
  std::vector<Named> others;
  for (int i = 6; i < argc; ++i) {
    const auto other = named(argv[i]);
    if (!other) {
      std::fprintf(stderr, "%s: %s is not NAME=OTHER_PROGRAM\n", argv[0], argv[i]);
      return 2;
    }
    others.push_back(*other);
  }
  if (!earlier || rounds < 1) {
    std::fprintf(stderr, "%s: give the earlier program as NAME=PATH and at least one round\n",
                 argv[0]);
    return 2;
  }
  const std::string pinned = pin();

  // Every program of a round: this one, the earlier one, the others, cat.
  std::vector<Named> programs{{"this commit", program}, *earlier};
  programs.insert(programs.end(), others.begin(), others.end());
  const std::size_t cat = programs.size();
  const Ladder ladders[] = {
      {"cost 0 by 1, 3.7 shares", "x\n3.7\n0\n10000000\n1\n\n"},
      {"cost 0 by 0.01, 3.7 shares", "x\n3.7\n0\n100000\n0.01\n\n"},
      {"cost 12.34 by 0.01, 250.5 shares", "x\n250.5\n12.34\n100012.34\n0.01\n\n"},
  };
  std::printf("10,000,001 rows to /dev/null, %s; medians of %d rounds, each program once a round\n",
              pinned.c_str(), rounds);
  std::printf("(the earlier program: %s)\n", earlier->name.c_str());
  const std::string answers = dir + "/answers";
  const std::string output = dir + "/output";
  for (const Ladder& ladder : ladders) {
    write_file(answers, ladder.answers);
    run({program}, answers, output);  // the bytes that cat copies
    const double megabytes =
        static_cast<double>(std::ifstream(output, std::ios::ate).tellg()) / 1e6;
    std::vector<std::vector<double>> seconds(cat + 1);
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t turn = 0; turn <= cat; ++turn) {
        const std::size_t which = (turn + static_cast<std::size_t>(round)) % (cat + 1);
        seconds[which].push_back(which == cat
                                     ? run({"cat", output}, "/dev/null", "/dev/null").seconds
                                     : run({programs[which].path}, answers, "/dev/null").seconds);
      }
    }
    // The median over the rounds of a program's time over another's.
    const auto ratio = [&](std::size_t a, std::size_t b) {
      std::vector<double> ratios;
      ratios.reserve(static_cast<std::size_t>(rounds));
      for (int round = 0; round < rounds; ++round) {
        ratios.push_back(seconds[a][static_cast<std::size_t>(round)] /
                         seconds[b][static_cast<std::size_t>(round)]);
      }
      return median(ratios);
    };
    std::printf("%s, %.0f MB: cat %.1f ms\n", ladder.name, megabytes, median(seconds[cat]) * 1e3);
    for (std::size_t i = 0; i < cat; ++i) {
      std::printf("  %-24s %6.1f ms, %.3fx the earlier program, %.3fx cat\n",
                  (programs[i].name + ":").c_str(), median(seconds[i]) * 1e3, ratio(i, 1),
                  ratio(i, cat));
    }
  }
  std::remove(output.c_str());

  const std::string short_answers = dir + "/answers-11";
  const std::string long_answers = dir + "/answers-10m";
  write_file(short_answers, "x\n3.7\n0\n10\n1\n\n");
  write_file(long_answers, ladders[0].answers);
  const long short_rss = run({program}, short_answers, "/dev/null").max_rss_kib;
  const long long_rss = run({program}, long_answers, "/dev/null").max_rss_kib;
  std::printf("peak memory, 11 rows / 10,000,001 rows:  %ld KiB / %ld KiB (difference %ld KiB)\n",
              short_rss, long_rss, long_rss - short_rss);

  // Answers of 1 GB, each written to a file of its own in turn: the shares
  // as digits and the ticker, both kept (the summary line shows them), and
  // the closing line, dropped as it is read. Each run's peak is set against
  // the short table's, less the answer's own length.
  constexpr long long answer_bytes = 1'000'000'000;
  const struct {
    const char* name;
    const char* before;
    char fill;
    const char* after;
    bool kept;
  } long_answers_of[] = {
      {"shares of 1 GB of digits", "x\n", '1', "\n0\n10\n1\n\n", true},
      {"a ticker of 1 GB", "", 'a', "\n3.7\n0\n10\n1\n\n", true},
      {"a closing line of 1 GB", "x\n3.7\n0\n10\n1\n", 'z', "\n", false},
  };
  const std::string long_answer = dir + "/answers-1gb";
  std::printf(
      "peak memory with an answer of %lld bytes, over the 11 rows' and the answer's "
      "length:\n",
      answer_bytes);
  for (const auto& a : long_answers_of) {
    {
      std::ofstream file(long_answer, std::ios::binary);
      file << a.before;
      const std::string block(std::size_t{1} << 20, a.fill);
      for (long long left = answer_bytes; left > 0; left -= static_cast<long long>(block.size())) {
        file.write(block.data(), std::min<long long>(left, static_cast<long long>(block.size())));
      }
      file << a.after;
    }
    const long rss = run({program}, long_answer, "/dev/null").max_rss_kib;
    const long kept = a.kept ? static_cast<long>(answer_bytes / 1024) : 0;
    std::printf("  %-26s %ld KiB (%+ld KiB)\n", (std::string(a.name) + ":").c_str(), rss,
                rss - short_rss - kept);
  }
  std::remove(long_answer.c_str());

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
      other_starts[j].push_back(run({others[j].path}, "/dev/null", "/dev/null").seconds);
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
    std::printf("  %s: %.3f ms (%+.3f ms)\n", others[j].name.c_str(), other_median * 1e3,
                (other_median - empty_median) * 1e3);
  }
  return 0;
}
