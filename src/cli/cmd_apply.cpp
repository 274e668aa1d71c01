#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"

namespace tarnwick::cli {

int RunApply(const CommandArgs&, std::ostream&, std::ostream& err) {
  err << "tarnwick-cli: 'apply' is not available yet\n";
  return ExitFailed;
}

}  // namespace tarnwick::cli
