#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/demo_workspace.h"

namespace tarnwick::cli {

int RunDemo(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args.front().empty() || args.front().front() == '-') {
    err << "tarnwick-cli: demo takes one folder: tarnwick-cli demo DIR\n";
    return ExitUsage;
  }
  const std::string& dir = args.front();
  std::string reason;
  if (!WriteDemoWorkspace(dir, &reason)) {
    err << "tarnwick-cli: " << dir << ": " << reason << "\n";
    return ExitFailed;
  }
  out << "Demo workspace written to " << dir << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
