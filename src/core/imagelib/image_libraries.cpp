/*
 * Holds one TQbImages per library number and forwards opening, problem collecting and notices to
 * them, with two parallel tables giving file and component names by that number. The constructor
 * fills every slot, so a library can be reached before a folder is opened. OpenAll then points
 * each one at a folder, and may run again for another.
 */
#include "core/imagelib/image_libraries.h"

#include <system_error>

#include "core/util/file_access.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace tarnwick {

namespace {

// Indexed by library id, so the order is fixed: ObjectLibraryId(0) is 2, "Objects.qbl", and id 3
// is "Objects2.qbl".
constexpr const char* FileNames[LibraryCount] = {
    "Tiles.qbl",      "SmTiles.Qbl",    "Objects.qbl",    "Objects2.qbl",   "Objects3.qbl",
    "Objects4.qbl",   "Objects5.qbl",   "Objects6.qbl",   "Objects7.qbl",   "Objects8.qbl",
    "Objects9.qbl",   "Objects10.qbl",  "Objects11.qbl",  "Objects12.qbl",  "Objects13.qbl",
    "Objects14.qbl",  "Objects15.qbl",  "Objects16.qbl",  "Objects17.qbl",  "Objects18.qbl"};

// Same order as FileNames, though numbering starts at 1 here: id 2 pairs "QblObjects1" with
// "Objects.qbl".
constexpr const char* ComponentNames[LibraryCount] = {
    "QBLTiles",     "QblSmTiles",   "QblObjects1",  "QblObjects2",  "QblObjects3",
    "QblObjects4",  "QblObjects5",  "QblObjects6",  "QblObjects7",  "QblObjects8",
    "QblObjects9",  "QblObjects10", "QblObjects11", "QblObjects12", "QblObjects13",
    "QblObjects14", "QblObjects15", "QblObjects16", "QblObjects17", "QblObjects18"};

}  // namespace

ImageLibraries::ImageLibraries(TickClock clock) {
  for (int id = 0; id < LibraryCount; ++id) {
    auto library = std::make_unique<TQbImages>(ComponentNames[id], clock);
    library->FileName = FileNames[id];
    libraries_[static_cast<std::size_t>(id)] = std::move(library);
  }
}

std::vector<LibraryProblem> ImageLibraries::OpenAll(const std::filesystem::path& folder) {
  std::vector<LibraryProblem> problems;
  // Counted before the loop, since OpenLibrary drops decoded images even when it then fails.
  ++openings_;
  for (int id = 0; id < LibraryCount; ++id) {
    TQbImages& library = Library(id);
    library.FileName = (folder / FileNames[id]).string();
    try {
      // A missing file returns success with no index problem, so it passes both branches.
      if (const Result opened = library.OpenLibrary(); !opened) {
        problems.push_back({library.FileName, opened.Reason()});
      } else if (std::optional<LibraryProblem> index = library.IndexProblem()) {
        problems.push_back(std::move(*index));
      }
    } catch (const std::runtime_error& failure) {
      // Caught inside the loop, so a throwing library does not stop the ids after it.
      problems.push_back({library.FileName, failure.what()});
    }
  }
  return problems;
}

bool ImageLibraries::FolderHolds(const std::filesystem::path& folder, int id) {
  std::error_code error;
  const std::filesystem::path path = ResolveCaseInsensitive(folder / FileNameOf(id));
  // symlink_status does not follow a final link, so one whose target is gone still counts as held.
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

void ImageLibraries::SetProblemNotice(const std::function<void()>& notice) {
  for (const auto& library : libraries_) library->SetProblemNotice(notice);
}

std::vector<ImageProblem> ImageLibraries::TakeImageProblems() {
  std::vector<ImageProblem> problems;
  // Each library hands over its list sorted by image number, so image 7 of library 0 precedes
  // image 1 of library 2.
  for (const auto& library : libraries_)
    for (ImageProblem& problem : library->TakeImageProblems()) problems.push_back(std::move(problem));
  return problems;
}

const char* ImageLibraries::FileNameOf(int id) {
  return (id >= 0 && id < LibraryCount) ? FileNames[id] : "";
}

const char* ImageLibraries::ComponentNameOf(int id) {
  return (id >= 0 && id < LibraryCount) ? ComponentNames[id] : "";
}

}  // namespace tarnwick
