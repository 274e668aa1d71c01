#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tarnwick::testing {

struct CliRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs tarnwick-cli in process and keeps what it printed.
inline CliRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliRun run;
  run.code = cli::RunCli(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace tarnwick::testing
