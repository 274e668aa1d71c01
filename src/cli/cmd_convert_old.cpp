/*
 * Converts the old cells of each map named and writes the map back to its own path, one after
 * another. A map that fails is reported and counted as skipped while the loop goes on, and one
 * skipped map is enough for a failing exit code.
 */
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/shown_text.h"
#include "core/document/map_file.h"

namespace tarnwick::cli {

namespace {

// Each file is written back with its own scramble word, which the read has just set.
Result ConvertFile(MapValue& map, const std::string& path) {
  // The same map value serves each path in turn, so a failed read must return here, before the
  // write could put an earlier map's cells into this file.
  if (Result read = ReadMapFile(map, path, true); !read) return read;
  ConvertOldCells(map);
  return WriteMapFile(map, path, SpecialTarget::WriteThrough);
}

}  // namespace

int RunConvertOld(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    return UsageError(err, "convert-old", "no map given");
  }
  MapValue map;
  int converted = 0;
  int failed = 0;
  for (const std::string& path : args) {
    if (const Result result = ConvertFile(map, path)) {
      ++converted;
      out << Shown(path) << ": converted\n";
    } else {
      ++failed;
      out << Shown(path) << ": skipped\n";
      Report(err, path, result.Reason());
    }
  }
  out << converted << " converted, " << failed << " skipped\n";
  return failed == 0 ? ExitOk : ExitFailed;
}

}  // namespace tarnwick::cli
