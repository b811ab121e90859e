#pragma once

// Runs the built sell-ladder as a separate process with the given input and
// collects what it writes and how it ends.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace sell_ladder::test {

struct ProgramRun {
  std::string output;  // standard output, when it went to a file
  std::string errors;  // standard error
  int status = -1;     // exit status, or -1 when a signal ended it
  int signal = 0;
  bool hung = false;  // killed at the deadline
};

// Where standard output goes: a file that is read back, /dev/full, nowhere
// (closed), or a pipe whose reader leaves after `leave_after` bytes.
enum class Stdout { file, dev_full, closed, pipe };
enum class Stdin { file, closed };

struct ProgramSetup {
  Stdout out = Stdout::file;
  Stdin in = Stdin::file;
  // Limit on the size of files the program may write (RLIMIT_FSIZE), so that
  // standard output fails part-way; 0 for none.
  rlim_t file_size_limit = 0;
  std::size_t leave_after = 100;
  // Make both ends of that pipe non-blocking, and read it slowly.
  bool nonblocking_pipe = false;
  // A run still going after this long is killed and counts as a hang.
  int deadline_seconds = 120;
};

// The whole content of the file at `path` ("" if it cannot be opened).
inline std::string slurp(const std::string& path) {
  std::string content;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return content;
  }
  std::array<char, 1 << 16> piece{};
  for (ssize_t got = 0; (got = read(fd, piece.data(), piece.size())) > 0;) {
    content.append(piece.data(), static_cast<std::size_t>(got));
  }
  close(fd);
  return content;
}

// A temporary file that is removed again; its name is in `path`.
struct TempFile {
  std::string path;
  explicit TempFile(std::string_view content = {}) {
    char name[] = "/tmp/sell-ladder-test-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
      std::abort();
    }
    path = name;
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = write(fd, content.data() + done, content.size() - done);
      if (n <= 0) {
        std::abort();
      }
      done += static_cast<std::size_t>(n);
    }
    close(fd);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { unlink(path.c_str()); }
};

inline ProgramRun run_program(std::string_view input, ProgramSetup setup = {}) {
  const TempFile in(input);
  const TempFile out;
  const TempFile err;
  int pipe_fds[2] = {-1, -1};
  if (setup.out == Stdout::pipe && pipe(pipe_fds) != 0) {
    std::abort();
  }
  if (setup.nonblocking_pipe) {
    for (const int fd : pipe_fds) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
  const pid_t child = fork();
  if (child == 0) {
    // Open everything first, so that no file lands on a descriptor that is
    // about to be closed.
    const int in_fd = open(in.path.c_str(), O_RDONLY);
    const int out_fd = setup.out == Stdout::pipe
                           ? pipe_fds[1]
                           : open(setup.out == Stdout::dev_full ? "/dev/full" : out.path.c_str(),
                                  O_WRONLY | O_TRUNC);
    const int err_fd = open(err.path.c_str(), O_WRONLY | O_TRUNC);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) {
      _exit(127);
    }
    dup2(in_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    if (setup.in == Stdin::closed) {
      close(STDIN_FILENO);
    }
    if (setup.out == Stdout::closed) {
      close(STDOUT_FILENO);
    }
    if (setup.out == Stdout::pipe) {
      close(pipe_fds[0]);
      signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    }
    if (setup.file_size_limit != 0) {
      signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
      const rlimit limit{setup.file_size_limit, setup.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A preloaded library (libfaketime, when the build's time is faked) may
    // open a file as it starts, which would land on a closed descriptor and
    // give the program a working one: run a program with a closed stream
    // without it.
    if (setup.in == Stdin::closed || setup.out == Stdout::closed) {
      unsetenv("LD_PRELOAD");
    }
    execl(SELL_LADDER_EXE, "sell-ladder", static_cast<char*>(nullptr));
    _exit(127);
  }
  ProgramRun run;
  if (setup.out == Stdout::pipe) {
    // Read what the reader wants, then leave, as `| head -c N` does.
    close(pipe_fds[1]);
    std::string got(setup.leave_after, '\0');
    std::size_t have = 0;
    while (have < got.size()) {
      const ssize_t n =
          read(pipe_fds[0], got.data() + have, std::min<std::size_t>(got.size() - have, 1 << 16));
      if (n < 0 && errno == EAGAIN) {
        usleep(1000);  // a slow reader: the writer finds the pipe full
        continue;
      }
      if (n <= 0) {
        break;
      }
      have += static_cast<std::size_t>(n);
    }
    got.resize(have);
    close(pipe_fds[0]);
    run.output = got;
  }
  int wait_status = 0;
  for (int waited_ms = 0;; ++waited_ms) {
    if (waitpid(child, &wait_status, WNOHANG) == child) {
      break;
    }
    if (waited_ms >= setup.deadline_seconds * 1000) {
      kill(child, SIGKILL);
      waitpid(child, &wait_status, 0);
      run.hung = true;
      break;
    }
    usleep(1000);
  }
  if (setup.out != Stdout::pipe) {
    run.output = slurp(out.path);
  }
  run.errors = slurp(err.path);
  if (WIFEXITED(wait_status)) {
    run.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    run.signal = WTERMSIG(wait_status);
  }
  return run;
}

// A failed run: status 1 and one diagnostic line that mentions `cause`.
inline void expect_failure(const ProgramRun& run, std::string_view cause = "") {
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.rfind("sell-ladder: ", 0), 0U) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  EXPECT_NE(run.errors.find(cause), std::string::npos) << run.errors;
}

}  // namespace sell_ladder::test
