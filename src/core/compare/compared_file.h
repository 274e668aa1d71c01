#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/compare/map_diff.h"
#include "core/document/map_file.h"
#include "core/segments/segment_file.h"
#include "core/util/result.h"

namespace tarnwick {

// What diff and merge compare: two maps, or two segment files.
enum class ComparedKind { Map, Segment };
// Told by the title where each kind has it (a map's at byte 0, a segment's at byte 4), so that
// the nameless copies a version-control system hands over are told apart too; when the file
// cannot be read or has neither, a name ending in ".sem", whatever its case, is a segment file
// and any other a map.
ComparedKind KindOfFile(const std::filesystem::path& path);

// Reads a map file in the current format as ReadMapFile does, with the size and title of its
// header. `extent` says how much of the body was there.
Result ReadMapToCompare(const std::filesystem::path& path, MapValue& map, HeaderFacts& header,
                        MapBodyExtent& extent);

// Reads segment bytes as ParseSegmentBytes does, with the size and title of the header (the
// size as the header gives it: the cells are always 40 x 40). The body holds width columns of
// 600 bytes (at most 40; none when the width or height is 0); `extent` says how much of that
// was there.
Result ParseSegmentToCompare(std::string_view bytes, SegmentBlock& block, HeaderFacts& header, MapBodyExtent& extent);
// The same from a segment file (a regular file, as OpenRegularFile takes it).
Result ReadSegmentToCompare(const std::filesystem::path& path, SegmentBlock& block, HeaderFacts& header,
                            MapBodyExtent& extent);

// A comparison of a map cut short would call the missing cells removed: such a read is a
// failure that says so. Success for a body read whole.
Result RequireWholeBody(const MapBodyExtent& extent);

}  // namespace tarnwick
