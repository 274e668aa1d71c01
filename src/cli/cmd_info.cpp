#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"

namespace tarnwick::cli {

int RunInfo(const CommandArgs&, std::ostream&, std::ostream&) { return ExitFailed; }
int RunConvertOld(const CommandArgs&, std::ostream&, std::ostream&) { return ExitFailed; }

}  // namespace tarnwick::cli
