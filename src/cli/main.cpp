#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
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
