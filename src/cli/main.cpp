#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tarnwick::cli::RunCli(args, std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << "tarnwick-cli: unexpected error: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "tarnwick-cli: unexpected error\n";
  }
  return tarnwick::cli::ExitFailed;
}
