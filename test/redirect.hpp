#pragma once

// Puts a descriptor in the place of a standard stream of the test process
// while it lives, so that the console layer's own reads and writes meet it.

#include <unistd.h>

namespace sell_ladder::test {

class Redirect {
 public:
  // `stream` is STDIN_FILENO, STDOUT_FILENO or STDERR_FILENO.
  Redirect(int stream, int fd) : stream_(stream), saved_(dup(stream)) { dup2(fd, stream); }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;
  ~Redirect() {
    dup2(saved_, stream_);
    close(saved_);
  }

 private:
  int stream_;
  int saved_;
};

}  // namespace sell_ladder::test
