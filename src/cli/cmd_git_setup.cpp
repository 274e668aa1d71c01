#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"

namespace tarnwick::cli {

namespace {

// Text as one word of a POSIX shell: as it stands when it holds nothing the shell reads
// specially, else in single quotes (a quote inside as '\'').
std::string ShellWord(std::string_view text) {
  const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789_-+./:=%,@") == std::string_view::npos;
  if (plain) return std::string(text);
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int RunGitSetup(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {"--program"}, parsed); !problem.empty())
    return UsageError(err, "git-setup", problem);
  if (!parsed.Positional.empty()) return UsageError(err, "git-setup", "takes no files");
  // git runs both commands through the shell, which reads the program's name once more.
  const std::string program = ShellWord(parsed.ValueOr("--program", "tarnwick-cli"));
  const auto config = [&](std::string_view key, const std::string& value) {
    out << "git config " << key << " " << ShellWord(value) << "\n";
  };
  out << "# Lines for .gitattributes:\n"
         "*.map diff=tarnwick merge=tarnwick\n"
         "*.sem diff=tarnwick merge=tarnwick\n"
         "\n"
         "# Commands that add the drivers to the repository's configuration (with --global, to yours):\n";
  config("diff.tarnwick.textconv", program + " cells");
  config("merge.tarnwick.name", "Tarnwick map merge");
  config("merge.tarnwick.driver", program + " merge %O %A %B -o %A --name %P --conflicts %P.conflicts.json");
  out << "\n"
         "# Line for .gitignore (the conflict lists a merge leaves beside the maps):\n"
         "*.conflicts.json\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
