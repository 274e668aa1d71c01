#include <csignal>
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
    return tarnwick::cli::RunCli(args, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "tarnwick-cli: out of memory\n";
  } catch (const std::exception& error) {
    std::cerr << "tarnwick-cli: unexpected error: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "tarnwick-cli: unexpected error\n";
  }
  return tarnwick::cli::ExitFailed;
}
