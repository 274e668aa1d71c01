#include <memory>
#include <ostream>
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
  // A library that cannot be used draws nothing; the picture is still worth having.
  for (const LibraryProblem& problem : libraries.OpenAll(libraryFolder))
    err << "tarnwick-cli: " << problem.FileName << ": " << problem.Reason << "\n";
  if (const Result written = ExportOverview(*doc, libraries, outputPath); !written)
    return FileError(err, outputPath, written.Reason());
  out << "Wrote " << outputPath << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
