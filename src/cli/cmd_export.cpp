/*
 * Draws one map with the image libraries found for it and writes the picture, to map.bmp unless -o
 * names another place. The options, library candidates and picture type are checked before the map
 * is read, so a usage mistake is answered without loading anything.
 */
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/library_folder.h"
#include "cli/shown_text.h"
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
  LibraryCandidates candidates;
  if (std::string problem = FindLibraryCandidates(parsed, mapPath, candidates); !problem.empty())
    return UsageError(err, "export", problem);
  if (const std::string type = UnwrittenPictureType(outputPath); !type.empty())
    return UsageError(err, "export", "-o " + outputPath + ": cannot write \"" + type + "\" pictures; use .bmp or .png");

  MapValue map;
  if (!ReadMapForCommand(map, mapPath, err)) return ExitFailed;
  ImageLibraries libraries;
  if (!OpenLibrariesFor(map, mapPath, candidates, libraries, err)) return ExitFailed;

  const bool toStandardOutput = IsStandardOutput(outputPath);
  const Result written = ExportOverview(map, libraries, outputPath, SpecialTarget::WriteThrough);
  // Comes before the result is looked at, so left-out images are reported even when the picture
  // could not be written.
  ReportLeftOutImages(libraries, err);
  if (!written) return FileError(err, outputPath, written.Reason());
  // With the picture itself on standard output this line is held back, as it would end up among
  // the picture's bytes.
  if (!toStandardOutput) out << "Wrote " << Shown(outputPath) << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
