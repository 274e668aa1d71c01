#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"

namespace tarnwick::cli {

int RunDemo(const CommandArgs&, std::ostream&, std::ostream& err) {
  err << "tarnwick-cli: 'demo' is not available yet\n";
  return ExitFailed;
}

}  // namespace tarnwick::cli
