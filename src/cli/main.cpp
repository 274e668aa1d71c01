#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // A reader that closes its end of an output pipe makes the write fail (EPIPE), reported and
  // exit 1, instead of killing the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = tarnwick::cli::RunCli(args, std::cout, std::cerr);
    // Some file systems report a failed write only when the file is closed. Nothing is written to
    // standard output after this: the buffers are empty, so the exit flushes nothing.
    if (std::fflush(stdout) != 0 || ::close(STDOUT_FILENO) != 0) {
      if (errno == EBADF) return code;  // started without a standard output
      if (code == tarnwick::cli::ExitOk) {
        std::cerr << "tarnwick-cli: standard output: write failed\n";
        return tarnwick::cli::ExitFailed;
      }
    }
    return code;
  } catch (const std::bad_alloc&) {
    std::cerr << "tarnwick-cli: out of memory\n";
  } catch (const std::exception& error) {
    std::cerr << "tarnwick-cli: unexpected error: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "tarnwick-cli: unexpected error\n";
  }
  return tarnwick::cli::ExitFailed;
}
