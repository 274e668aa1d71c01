/*
 * Checks for a single folder argument and has the demo workspace written there.
 */
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/demo_workspace.h"

namespace tarnwick::cli {

int RunDemo(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  // The emptiness test must precede front().front(). A leading dash is refused, so a mistyped
  // option does not become a folder.
  if (args.size() != 1 || args.front().empty() || args.front().front() == '-') {
    err << "tarnwick-cli: demo takes one folder: tarnwick-cli demo DIR\n";
    return ExitUsage;
  }
  const std::string& dir = args.front();
  if (const Result written = WriteDemoWorkspace(dir); !written) return FileError(err, dir, written.Reason());
  out << "Demo workspace written to " << dir << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
