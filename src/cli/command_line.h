#pragma once

#include <initializer_list>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace tarnwick {
class MapValue;
}

namespace tarnwick::cli {

// A command's words sorted into options and the rest, in order.
struct ParsedArgs {
  std::vector<std::string> Positional;
  std::set<std::string> Flags;
  std::map<std::string, std::string> Values;

  bool Has(const std::string& flag) const { return Flags.count(flag) != 0; }
  std::string ValueOr(const std::string& option, std::string fallback) const {
    const auto found = Values.find(option);
    return found == Values.end() ? std::move(fallback) : found->second;
  }
};

// Options in `flags` stand alone, those in `valued` take the next word; each may appear once.
// Answers "" or the usage problem.
std::string ParseArgs(const CommandArgs& args, std::initializer_list<std::string_view> flags,
                      std::initializer_list<std::string_view> valued, ParsedArgs& parsed);

// "" when exactly one word is left besides the options, else the usage problem.
std::string ExpectOneMap(const ParsedArgs& parsed);

// "tarnwick-cli: SUBJECT: TEXT" on a line of its own, both as Shown shows outside text: every
// message that names a file, a word or a key goes through here.
void Report(std::ostream& err, std::string_view subject, std::string_view text);
// The same and the usage exit code.
int UsageError(std::ostream& err, std::string_view command, std::string_view problem);
// The same and the failure exit code.
int FileError(std::ostream& err, std::string_view file, std::string_view reason);

// Whether `path` names the file this process's standard output is (as "-o /dev/stdout" does):
// a command that writes its result there prints no "Wrote ..." line into it.
bool IsStandardOutput(const std::string& path);

// Reads MAP in the current format; reports a failure with FileError.
bool ReadMapForCommand(MapValue& map, const std::string& path, std::ostream& err);

}  // namespace tarnwick::cli
