#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"

namespace tarnwick::cli {

// The JSON form of object sets: {"sets": [SET, ...]}, each SET a list of entries or null for an
// empty slot, each entry an object with the eleven keys Dx, Dy, TileIndex, ObjectRef, Frames,
// Ticks, Alpha (true or false), LightValue, DoorValue, DoorOffsetValue and Marks. Both ways go
// entry by entry, so that no tree of a whole file is ever built.

// Prints the sets a reader meets, in that form, as they come.
class SetsJsonPrinter : public ObjectSetVisitor {
 public:
  explicit SetsJsonPrinter(std::ostream& out);

  void BeginSet() override;
  void AddEntry(const ObjectSetEntry& entry) override;
  // Ends the text and hands over what is still held; false when the stream failed.
  bool Finish();

 private:
  void AppendDecimal(std::int32_t value);
  void FlushIfFull();
  void Flush();

  std::ostream& out_;
  std::string pending_;
  bool anySet_ = false;
  bool anyEntryInSet_ = false;
};

// Reads the JSON form from `in` and hands each set and entry to `writer` (none: the form is
// only checked). Answers "" or what is wrong: "not JSON: ..." or the first place that does not
// fit the form, named as sets[2][0].Marks. A failure of the writer stops the reading and is
// the writer's to tell.
std::string ReadSetsJson(std::istream& in, ObjectSetWriter* writer);

}  // namespace tarnwick::cli
