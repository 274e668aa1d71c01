#include <memory>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "core/document/map_file.h"

namespace tarnwick::cli {

namespace {

// Each file is written back with its own scramble word, which the read has just set.
bool ConvertFile(MapDocument& doc, const std::string& path, std::string& reason) {
  if (!ReadMapFile(doc, path, true, &reason)) return false;
  ConvertOldCells(doc);
  return WriteMapFile(doc, path, &reason);
}

}  // namespace

int RunConvertOld(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "tarnwick-cli: convert-old: no map given\n";
    return ExitUsage;
  }
  auto doc = std::make_unique<MapDocument>();
  int converted = 0;
  int failed = 0;
  for (const std::string& path : args) {
    std::string reason;
    if (ConvertFile(*doc, path, reason)) {
      ++converted;
      out << path << ": converted\n";
    } else {
      ++failed;
      out << path << ": skipped\n";
      err << "tarnwick-cli: " << path << ": " << reason << "\n";
    }
  }
  out << converted << " converted, " << failed << " skipped\n";
  return failed == 0 ? ExitOk : ExitFailed;
}

}  // namespace tarnwick::cli
