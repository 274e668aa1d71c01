#include <memory>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "core/document/map_file.h"

namespace tarnwick::cli {

namespace {

// Each file is written back with its own scramble word, which the read has just set.
Result ConvertFile(MapDocument& doc, const std::string& path) {
  if (Result read = ReadMapFile(doc, path, true); !read) return read;
  ConvertOldCells(doc);
  return WriteMapFile(doc, path, SpecialTarget::WriteThrough);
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
    if (const Result result = ConvertFile(*doc, path)) {
      ++converted;
      out << path << ": converted\n";
    } else {
      ++failed;
      out << path << ": skipped\n";
      err << "tarnwick-cli: " << path << ": " << result.Reason() << "\n";
    }
  }
  out << converted << " converted, " << failed << " skipped\n";
  return failed == 0 ? ExitOk : ExitFailed;
}

}  // namespace tarnwick::cli
