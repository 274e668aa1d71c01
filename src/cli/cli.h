#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarnwick::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;
// diff and merge answer as diff and cmp do: 0 the same (merged cleanly), 1 they differ (there
// are conflicts), 2 trouble: wrong usage, or a file that could not be read or written.
inline constexpr int ExitDiffers = 1;
inline constexpr int ExitTrouble = 2;

// Runs one command line (without the program name). Output goes to `out`, errors as one line
// each to `err`. Answers the exit code; output that could not be written all ("standard output:
// write failed") fails a command that went well otherwise.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tarnwick::cli
