#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "core/imagelib/tqb_images.h"
#include "core/render/canvas.h"

namespace tarnwick {

// The editor's twenty libraries, numbered as in canvas.h: "Tiles.qbl" (QBLTiles),
// "SmTiles.Qbl" (QblSmTiles), "Objects.qbl", "Objects2.qbl" .. "Objects18.qbl".
class ImageLibraries {
 public:
  explicit ImageLibraries(TickClock clock = SteadyTickCount);

  // Opens all twenty from `folder`, in order. A missing file leaves that library empty.
  void OpenAll(const std::filesystem::path& folder);

  TQbImages& Library(int id) { return *libraries_[static_cast<std::size_t>(id)]; }
  const TQbImages& Library(int id) const { return *libraries_[static_cast<std::size_t>(id)]; }
  TQbImages& Tiles() { return Library(LibraryTiles); }
  TQbImages& SmTiles() { return Library(LibrarySmTiles); }
  TQbImages& Objects(int objectLibrary) { return Library(ObjectLibraryId(objectLibrary)); }

  static const char* FileNameOf(int id);
  static const char* ComponentNameOf(int id);

 private:
  std::array<std::unique_ptr<TQbImages>, LibraryCount> libraries_;
};

}  // namespace tarnwick
