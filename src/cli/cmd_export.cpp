#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "core/document/map_file.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"

namespace tarnwick::cli {

int RunExport(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  std::string mapPath;
  std::string outputPath = "map.bmp";
  std::string libraryFolder = ".";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o" || arg == "--libs") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "tarnwick-cli: export: " << arg << " needs a value\n";
        return ExitUsage;
      }
      (arg == "-o" ? outputPath : libraryFolder) = args[++i];
    } else if (!arg.empty() && arg.front() == '-') {
      err << "tarnwick-cli: export: unknown option '" << arg << "'\n";
      return ExitUsage;
    } else if (mapPath.empty()) {
      mapPath = arg;
    } else {
      err << "tarnwick-cli: export takes one map\n";
      return ExitUsage;
    }
  }
  if (mapPath.empty()) {
    err << "tarnwick-cli: export: no map given\n";
    return ExitUsage;
  }

  auto doc = std::make_unique<MapDocument>();
  std::string reason;
  if (!ReadMapFile(*doc, mapPath, false, &reason)) {
    err << "tarnwick-cli: " << mapPath << ": " << reason << "\n";
    return ExitFailed;
  }
  ImageLibraries libraries;
  try {
    libraries.OpenAll(libraryFolder);
  } catch (const std::exception& error) {
    err << "tarnwick-cli: " << libraryFolder << ": " << error.what() << "\n";
    return ExitFailed;
  }
  if (!ExportOverview(*doc, libraries, outputPath, &reason)) {
    err << "tarnwick-cli: " << outputPath << ": " << reason << "\n";
    return ExitFailed;
  }
  out << "Wrote " << outputPath << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
