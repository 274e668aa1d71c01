#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/document/map_file.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"
#include "core/util/map_units.h"

namespace tarnwick::cli {

namespace {

// The libraries the map's cells draw from, by library number.
std::array<bool, LibraryCount> LibrariesUsed(const MapDocument& doc) {
  std::array<bool, LibraryCount> used{};
  for (int x = 0; x < doc.MapWidth(); ++x)
    for (int y = 0; y < doc.MapHeight(); ++y) {
      if (x % 2 == 0 && y % 2 == 0 && doc.GetBackImage(x, y) >= 0) used[LibraryTiles] = true;
      if (doc.GetMiddleImage(x, y) >= 0) used[LibrarySmTiles] = true;
      if (const std::int32_t object = doc.GetObjectNumber(x, y); object >= 0)
        used[static_cast<std::size_t>(ObjectLibraryId(ObjectLibraryOf(object)))] = true;
    }
  return used;
}

}  // namespace

int RunExport(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {"-o", "--libs"}, parsed); !problem.empty())
    return UsageError(err, "export", problem);
  if (std::string problem = ExpectOneMap(parsed); !problem.empty()) return UsageError(err, "export", problem);
  const std::string& mapPath = parsed.Positional.front();
  const std::string outputPath = parsed.ValueOr("-o", "map.bmp");
  const std::string libraryFolder = parsed.ValueOr("--libs", ".");
  // A mistyped folder would otherwise give an all-white picture and no word of why.
  std::error_code error;
  if (!std::filesystem::is_directory(libraryFolder, error)) {
    return UsageError(err, "export", "--libs " + libraryFolder + ": " +
                                         (std::filesystem::exists(libraryFolder, error) ? "not a folder" : "no such folder"));
  }

  auto doc = std::make_unique<MapDocument>();
  if (!ReadMapForCommand(*doc, mapPath, err)) return ExitFailed;
  ImageLibraries libraries;
  // A library that cannot be used draws nothing; the picture is still worth having.
  for (const LibraryProblem& problem : libraries.OpenAll(libraryFolder))
    err << "tarnwick-cli: " << problem.FileName << ": " << problem.Reason << "\n";
  const std::array<bool, LibraryCount> used = LibrariesUsed(*doc);
  for (int id = 0; id < LibraryCount; ++id) {
    if (used[static_cast<std::size_t>(id)] && libraries.Missing(id))
      err << "tarnwick-cli: " << libraries.Library(id).FileName << ": no such library; the map's images from it are left out\n";
  }

  const Surface picture = RenderOverview(*doc, libraries);
  for (const ImageProblem& problem : libraries.TakeImageProblems())
    err << "tarnwick-cli: " << problem.FileName << ": image " << problem.Image << " left out: " << problem.Reason << "\n";
  const bool toStandardOutput = IsStandardOutput(outputPath);
  if (const Result written = WritePicture(picture, outputPath); !written)
    return FileError(err, outputPath, written.Reason());
  if (!toStandardOutput) out << "Wrote " << outputPath << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
