/*
 * Reads a map or a segment file into one object that offers the same cell columns for both, so
 * that callers need not tell the kinds apart. Whether segment_ is set decides how a file is read;
 * Cells and Map are meant to be called after a read.
 */
#include "cli/compare_input.h"

#include <system_error>

#include "cli/command_line.h"

namespace tarnwick::cli {

CompareInput::CompareInput(ComparedKind kind) : kind_(kind) {
  if (kind_ == ComparedKind::Segment) segment_ = std::make_unique<SegmentBlock>();
}

CellColumns CompareInput::Cells() const {
  if (empty_) return {};
  return segment_ ? CellColumns::Of(*segment_) : CellColumns::Of(*map_);
}

Result CompareInput::Read(const std::string& path) {
  if (segment_) return ReadSegmentToCompare(path, *segment_, header_, extent_);
  map_.emplace();
  return ReadMapToCompare(path, *map_, header_, extent_);
}

// A missing file is not an empty one: it answers false, and ReadBase goes on to Read, which gives
// the reason.
bool CompareInput::HoldsNothing(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error;
}

Result CompareInput::ReadBase(const std::string& path) {
  if (HoldsNothing(path)) {
    empty_ = true;
    header_ = {};
    extent_ = {};
    return Result::Success();
  }
  return Read(path);
}

bool CompareInput::ReadWhole(const std::string& path, std::ostream& err, bool asBase) {
  Result read = asBase ? ReadBase(path) : Read(path);
  if (read) read = RequireWholeBody(extent_);
  if (!read) Report(err, path, read.Reason());
  return read.Ok();
}

MapValue& CompareInput::Map() {
  // For a segment the map is built on the first call and kept, so later calls answer the same map.
  // An empty base gives a map without cells filled in.
  if (!map_) {
    map_.emplace();
    map_->SetSize(SegmentCells, SegmentCells);
    if (segment_ && !empty_) PutSegment(map_->Grid(), 0, 0, *segment_);
  }
  return *map_;
}

}  // namespace tarnwick::cli
