/*
 * Finds the folder of image libraries for drawing a map, opens them and reports what is lacking.
 * FindLibraryCandidates runs first and gives the folders to try; OpenLibrariesFor scans the map
 * for the libraries it uses and settles on one folder. ReportLeftOutImages belongs after the
 * drawing, when the image problems are known. UnwrittenPictureType stands apart and checks the
 * name of the picture to be written.
 */
#include "cli/library_folder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>

#include "core/document/map_value.h"
#include "core/imagelib/image_libraries.h"
#include "core/util/map_units.h"

namespace tarnwick::cli {

namespace {

// The libraries the map's cells draw from, by library number.
std::array<bool, LibraryCount> LibrariesUsed(const MapValue& map) {
  std::array<bool, LibraryCount> used{};
  for (int x = 0; x < map.MapWidth(); ++x)
    for (int y = 0; y < map.MapHeight(); ++y) {
      // Back images count only where both coordinates are even: one at (2, 4) makes the tile
      // library needed, one at (3, 4) does not. In all three layers a negative number means no
      // image, and 0 is an image.
      if (x % 2 == 0 && y % 2 == 0 && map.GetBackImage(x, y) >= 0) used[LibraryTiles] = true;
      if (map.GetMiddleImage(x, y) >= 0) used[LibrarySmTiles] = true;
      if (const std::int32_t object = map.GetObjectNumber(x, y); object >= 0)
        used[static_cast<std::size_t>(ObjectLibraryId(ObjectLibraryOf(object)))] = true;
    }
  return used;
}

// The first candidate that holds a library the map draws from; the first of all for a map that
// draws from none; none when no candidate holds any.
std::optional<std::filesystem::path> LibraryFolder(const std::vector<std::filesystem::path>& candidates,
                                                   const std::array<bool, LibraryCount>& used) {
  // front() needs at least one candidate, which FindLibraryCandidates provides whenever it answers
  // "".
  if (std::none_of(used.begin(), used.end(), [](bool u) { return u; })) return candidates.front();
  // The order of folders decides, not how much each holds: a first folder with one of three needed
  // libraries wins over a second with all three.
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

std::string FindLibraryCandidates(const ParsedArgs& parsed, const std::string& mapPath, LibraryCandidates& candidates) {
  candidates.Folders.clear();
  if (parsed.Values.count("--libs") != 0) {
    const std::string libraryFolder = parsed.Values.at("--libs");
    // With an error_code the checks do not throw; a path that cannot be examined ends up as a
    // usage problem.
    std::error_code error;
    if (!std::filesystem::is_directory(libraryFolder, error))
      return "--libs " + libraryFolder + ": " + (std::filesystem::exists(libraryFolder, error) ? "not a folder" : "no such folder");
    candidates.Folders.push_back(libraryFolder);
    return {};
  }
  // As the editor does: the map's own folder first.
  const std::filesystem::path beside = std::filesystem::path(mapPath).parent_path();
  // "maps/a.map" gives "maps" and then "."; a bare "a.map" has an empty parent and gives "." just
  // once.
  candidates.Folders.push_back(beside.empty() ? std::filesystem::path(".") : beside);
  if (!beside.empty()) candidates.Folders.push_back(".");
  return {};
}

bool OpenLibrariesFor(const MapValue& map, const std::string& mapPath, const LibraryCandidates& candidates,
                      ImageLibraries& libraries, std::ostream& err) {
  const std::array<bool, LibraryCount> used = LibrariesUsed(map);
  const std::optional<std::filesystem::path> libraryFolder = LibraryFolder(candidates.Folders, used);
  if (!libraryFolder) {
    // Reached only when the map uses some library, so the list of names is never empty.
    std::string names;
    for (int id = 0; id < LibraryCount; ++id)
      if (used[static_cast<std::size_t>(id)]) names += (names.empty() ? "" : ", ") + std::string(ImageLibraries::FileNameOf(id));
    Report(err, mapPath, "none of the libraries it draws from (" + names + ") is in " + Names(candidates.Folders) +
                             "; give their folder with --libs");
    return false;
  }
  // A library that cannot be used draws nothing; the picture is still worth having.
  for (const LibraryProblem& problem : libraries.OpenAll(*libraryFolder)) Report(err, problem.FileName, problem.Reason);
  // Only libraries the map uses are named, and a missing one does not fail the call.
  for (int id = 0; id < LibraryCount; ++id) {
    if (used[static_cast<std::size_t>(id)] && libraries.Missing(id))
      Report(err, libraries.Library(id).FileName, std::string(NoSuchLibraryText) + "; the map's images from it are left out");
  }
  return true;
}

void ReportLeftOutImages(ImageLibraries& libraries, std::ostream& err) {
  for (const ImageProblem& problem : libraries.TakeImageProblems())
    Report(err, problem.FileName, "image " + std::to_string(problem.Image) + " left out: " + problem.Reason);
}

std::string UnwrittenPictureType(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // status() follows links, so a link to a pipe counts as one. For a file that does not exist yet
  // both tests are false, and the extension decides.
  if (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status)) return {};
  const std::string extension = std::filesystem::path(path).extension().string();
  std::string lower = extension;
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The comparison ignores case but the answer keeps the spelling given: "a.PNG" gives "", "a.JPG"
  // gives ".JPG".
  return lower.empty() || lower == ".bmp" || lower == ".png" ? std::string() : extension;
}

}  // namespace tarnwick::cli
