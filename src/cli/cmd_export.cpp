#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/shown_text.h"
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

// The picture types written are BMP and PNG; a name asking for another would get BMP bytes under
// a lying extension. A FIFO or a terminal has no type of its own and takes BMP. Answers the
// extension of a type not written, or "".
std::string UnwrittenPictureType(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status)) return {};
  const std::string extension = std::filesystem::path(path).extension().string();
  std::string lower = extension;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.empty() || lower == ".bmp" || lower == ".png" ? std::string() : extension;
}

// Where the libraries come from: --libs when given, else beside the map, else the working
// directory; the first of these that holds a library the map draws from. None when none does,
// for a map that draws from any.
std::optional<std::filesystem::path> LibraryFolder(const std::vector<std::filesystem::path>& candidates,
                                                   const std::array<bool, LibraryCount>& used) {
  if (std::none_of(used.begin(), used.end(), [](bool u) { return u; })) return candidates.front();
  for (const std::filesystem::path& folder : candidates)
    for (int id = 0; id < LibraryCount; ++id)
      if (used[static_cast<std::size_t>(id)] && ImageLibraries::FolderHolds(folder, id)) return folder;
  return std::nullopt;
}

std::string Names(const std::vector<std::filesystem::path>& folders) {
  std::string text;
  for (const std::filesystem::path& folder : folders) text += (text.empty() ? "" : " or ") + folder.string();
  return text;
}

}  // namespace

int RunExport(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {"-o", "--libs"}, parsed); !problem.empty())
    return UsageError(err, "export", problem);
  if (std::string problem = ExpectOneMap(parsed); !problem.empty()) return UsageError(err, "export", problem);
  const std::string& mapPath = parsed.Positional.front();
  const std::string outputPath = parsed.ValueOr("-o", "map.bmp");
  std::vector<std::filesystem::path> candidates;
  if (parsed.Values.count("--libs") != 0) {
    const std::string libraryFolder = parsed.Values.at("--libs");
    // A mistyped folder would otherwise give an all-white picture and no word of why.
    std::error_code error;
    if (!std::filesystem::is_directory(libraryFolder, error)) {
      return UsageError(err, "export", "--libs " + libraryFolder + ": " +
                                           (std::filesystem::exists(libraryFolder, error) ? "not a folder" : "no such folder"));
    }
    candidates.push_back(libraryFolder);
  } else {
    // As the editor does: the map's own folder first.
    const std::filesystem::path beside = std::filesystem::path(mapPath).parent_path();
    candidates.push_back(beside.empty() ? std::filesystem::path(".") : beside);
    if (!beside.empty()) candidates.push_back(".");
  }

  if (const std::string type = UnwrittenPictureType(outputPath); !type.empty())
    return UsageError(err, "export", "-o " + outputPath + ": cannot write \"" + type + "\" pictures; use .bmp or .png");

  auto doc = std::make_unique<MapDocument>();
  if (!ReadMapForCommand(*doc, mapPath, err)) return ExitFailed;
  const std::array<bool, LibraryCount> used = LibrariesUsed(*doc);
  const std::optional<std::filesystem::path> libraryFolder = LibraryFolder(candidates, used);
  if (!libraryFolder) {
    std::string names;
    for (int id = 0; id < LibraryCount; ++id)
      if (used[static_cast<std::size_t>(id)]) names += (names.empty() ? "" : ", ") + std::string(ImageLibraries::FileNameOf(id));
    return FileError(err, mapPath, "none of the libraries it draws from (" + names + ") is in " + Names(candidates) +
                                       "; give their folder with --libs");
  }
  ImageLibraries libraries;
  // A library that cannot be used draws nothing; the picture is still worth having.
  for (const LibraryProblem& problem : libraries.OpenAll(*libraryFolder)) Report(err, problem.FileName, problem.Reason);
  for (int id = 0; id < LibraryCount; ++id) {
    if (used[static_cast<std::size_t>(id)] && libraries.Missing(id))
      Report(err, libraries.Library(id).FileName,
             std::string(NoSuchLibraryText) + "; the map's images from it are left out");
  }

  const bool toStandardOutput = IsStandardOutput(outputPath);
  const Result written = ExportOverview(*doc, libraries, outputPath, SpecialTarget::WriteThrough);
  for (const ImageProblem& problem : libraries.TakeImageProblems())
    Report(err, problem.FileName, "image " + std::to_string(problem.Image) + " left out: " + problem.Reason);
  if (!written) return FileError(err, outputPath, written.Reason());
  if (!toStandardOutput) out << "Wrote " << Shown(outputPath) << "\n";
  return ExitOk;
}

}  // namespace tarnwick::cli
