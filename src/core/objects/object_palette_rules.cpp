#include "core/objects/object_palette_rules.h"

#include "core/imagelib/library_ids.h"
#include "core/render/canvas.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// The grid holds at most this many columns: images from number 65535 on cannot be chosen.
constexpr int MaxColumns = 65535;
// Library choices accepted from the lists (the object editor's list uses the same bound).
constexpr int LibraryChoices = 19;

}  // namespace

bool ObjectPaletteRules::ChooseLibrary(int item) {
  if (item < 0 || item >= LibraryChoices) return false;
  LibraryIndex = item;
  return true;
}

int ObjectPaletteRules::LibraryId() const {
  return ObjectLibraryId(ObjectLibraryOf(static_cast<std::int32_t>(EncodeObjectNumber(LibraryIndex, 0))));
}

int ObjectPaletteRules::ColumnCount(int imageCount) {
  if (imageCount < 1) return 1;
  return imageCount < MaxColumns ? imageCount : MaxColumns;
}

std::int32_t ObjectPaletteRules::SelectedObject(int column, int imageCount) const {
  if (column < 0 || column >= imageCount || column >= MaxColumns) return NoObject;
  return static_cast<std::int32_t>(EncodeObjectNumber(LibraryIndex, column));
}

void ObjectPaletteRules::DrawCell(Canvas& canvas, int column, int imageCount, int left, int top) const {
  if (column < 0 || column >= imageCount) return;
  canvas.DrawScaled(LibraryId(), left, top, column, Zoom());
}

}  // namespace tarnwick
