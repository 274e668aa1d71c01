#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "core/compare/cell_columns.h"
#include "core/compare/compared_file.h"
#include "core/document/map_value.h"
#include "core/segments/segment_file.h"

namespace tarnwick::cli {

// A map or a segment file as diff, merge and cells read it: its cells, its header's facts and
// how much of its body was there.
class CompareInput {
 public:
  explicit CompareInput(ComparedKind kind);

  ComparedKind Kind() const { return kind_; }
  const HeaderFacts& Header() const { return header_; }
  const MapBodyExtent& Extent() const { return extent_; }
  CellColumns Cells() const;

  // Reads the file as this kind; the reader's reason on failure.
  Result Read(const std::string& path);
  // The base of a merge of files that were added on both sides: a file of no bytes is a map
  // that held nothing (version control hands such a file over for them).
  Result ReadBase(const std::string& path);
  // Whether `path` is such a file.
  static bool HoldsNothing(const std::string& path);
  // Read or ReadBase, and a body cut short is a failure too (RequireWholeBody): a comparison
  // would call the missing cells removed. Names the file on `err` and answers false on failure.
  bool ReadWhole(const std::string& path, std::ostream& err, bool asBase = false);

  // The map holding the cells: the map itself, or a 40 x 40 map holding the segment.
  MapValue& Map();
  // A segment's cells, for writing them back; null for a map.
  SegmentBlock* Segment() { return segment_.get(); }

 private:
  ComparedKind kind_;
  HeaderFacts header_;
  MapBodyExtent extent_;
  std::optional<MapValue> map_;
  std::unique_ptr<SegmentBlock> segment_;
  bool empty_ = false;
};

}  // namespace tarnwick::cli
