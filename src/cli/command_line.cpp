/*
 * Sorts a command's words into flags, options with values and the rest, and gives the commands a
 * common way to report problems. ParseArgs and ExpectOneMap answer problems as text; UsageError
 * and FileError print such text and answer the exit code, so a command can return their result
 * directly.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli.h"
#include "cli/shown_text.h"
#include "core/document/map_file.h"

namespace tarnwick::cli {

namespace {

bool Contains(std::initializer_list<std::string_view> names, const std::string& word) {
  return std::find(names.begin(), names.end(), word) != names.end();
}

}  // namespace

std::string ParseArgs(const CommandArgs& args, std::initializer_list<std::string_view> flags,
                      std::initializer_list<std::string_view> valued, ParsedArgs& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (Contains(flags, arg)) {
      if (!parsed.Flags.insert(arg).second) return arg + " given twice";
    } else if (Contains(valued, arg)) {
      // The next word is the value whatever it looks like: "-o --json" gives -o the value
      // "--json". An empty word counts as no value.
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a value";
      if (!parsed.Values.emplace(arg, args[++i]).second) return arg + " given twice";
    } else if (arg.size() > 1 && arg.front() == '-') {
      return "unknown option '" + arg + "'";
    } else {
      // A lone "-" lands here too, as only longer words that start with a dash are taken for
      // options.
      parsed.Positional.push_back(arg);
    }
  }
  return {};
}

std::string ExpectOneMap(const ParsedArgs& parsed) {
  if (parsed.Positional.empty()) return "no map given";
  if (parsed.Positional.size() > 1) return "takes one map";
  return {};
}

void Report(std::ostream& err, std::string_view subject, std::string_view text) {
  err << "tarnwick-cli: " << Shown(subject) << ": " << Shown(text) << "\n";
}

int UsageError(std::ostream& err, std::string_view command, std::string_view problem) {
  Report(err, command, problem);
  return ExitUsage;
}

int FileError(std::ostream& err, std::string_view file, std::string_view reason) {
  Report(err, file, reason);
  return ExitFailed;
}

bool IsStandardOutput(const std::string& path) {
  // Comparing device and file number recognises the file under another name or through a link. A
  // path that does not exist yet answers false.
  struct stat named {}, output {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
         named.st_ino == output.st_ino;
}

bool ReadMapForCommand(MapValue& map, const std::string& path, std::ostream& err) {
  const Result read = ReadMapFile(map, path, false);
  // Only the message is wanted here; the exit code is left to the caller.
  if (!read) FileError(err, path, read.Reason());
  return read.Ok();
}

}  // namespace tarnwick::cli
