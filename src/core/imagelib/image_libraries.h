#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/imagelib/tqb_images.h"
#include "core/imagelib/library_ids.h"

namespace tarnwick {

// How a library that is not there is named, by the editor and the command line alike.
inline constexpr const char* NoSuchLibraryText = "no such library";

// The editor's twenty libraries, numbered as in library_ids.h: "Tiles.qbl" (QBLTiles),
// "SmTiles.Qbl" (QblSmTiles), "Objects.qbl", "Objects2.qbl" .. "Objects18.qbl".
class ImageLibraries {
 public:
  explicit ImageLibraries(TickClock clock = SteadyTickCount);

  // Opens all twenty from `folder`, in order, each on its own so that one that fails leaves
  // the others usable. A missing file leaves that library empty and is no problem; files that
  // are there but cannot be used, and indexes that leave images of a library out, are answered,
  // in order, with their reasons.
  std::vector<LibraryProblem> OpenAll(const std::filesystem::path& folder);
  // How many times OpenAll ran: pictures kept from an earlier opening may show other images.
  std::uint64_t Openings() const { return openings_; }

  // Whether library `id` found no file at its last opening.
  bool Missing(int id) const { return Library(id).FileMissing(); }
  // Whether `folder` holds something at library `id`'s name (matched without regard to case),
  // usable or not.
  static bool FolderHolds(const std::filesystem::path& folder, int id);

  // The images of all twenty that drawing had to leave out (see TQbImages::ImageBitmap) since
  // the last call, library by library: each image is named once per opening of its library.
  // For the session to show after a repaint or an export; drawing simply leaves them out.
  std::vector<ImageProblem> TakeImageProblems();
  // Called whenever any of the twenty keeps a new image problem (see TQbImages).
  void SetProblemNotice(const std::function<void()>& notice);

  TQbImages& Library(int id) { return *libraries_[static_cast<std::size_t>(id)]; }
  const TQbImages& Library(int id) const { return *libraries_[static_cast<std::size_t>(id)]; }
  TQbImages& Tiles() { return Library(LibraryTiles); }
  TQbImages& SmTiles() { return Library(LibrarySmTiles); }
  TQbImages& Objects(int objectLibrary) { return Library(ObjectLibraryId(objectLibrary)); }

  static const char* FileNameOf(int id);
  static const char* ComponentNameOf(int id);

 private:
  std::array<std::unique_ptr<TQbImages>, LibraryCount> libraries_;
  std::uint64_t openings_ = 0;
};

}  // namespace tarnwick
