#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/document/map_file.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"

namespace tarnwick::cli {

int RunExport(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {"-o", "--libs"}, parsed); !problem.empty())
    return UsageError(err, "export", problem);
  if (std::string problem = ExpectOneMap(parsed); !problem.empty()) return UsageError(err, "export", problem);
  const std::string& mapPath = parsed.Positional.front();
  const std::string outputPath = parsed.ValueOr("-o", "map.bmp");
  const std::string libraryFolder = parsed.ValueOr("--libs", ".");

  auto doc = std::make_unique<MapDocument>();
  if (!ReadMapForCommand(*doc, mapPath, err)) return ExitFailed;
  ImageLibraries libraries;
  try {
    libraries.OpenAll(libraryFolder);
  } catch (const std::exception& error) {
    return FileError(err, libraryFolder, error.what());
  }
  if (std::string reason; !ExportOverview(*doc, libraries, outputPath, &reason))
    return FileError(err, outputPath, reason);
  out << "Wrote " << outputPath << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
