#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "cli/command_line.h"
#include "cli/library_folder.h"
#include "core/compare/change_outlines.h"

namespace tarnwick {
class MapValue;
}

namespace tarnwick::cli {

// The picture a compare command draws with --picture FILE: the overview of one map with the
// cells it compared outlined, drawn with the libraries found for that map (see LibraryCandidates).
struct ComparePicture {
  std::string Path;
  std::string MapPath;
  LibraryCandidates Libraries;
};

// Takes --picture and --libs from the command's options for the map at `mapPath`: "" or the
// usage problem. Nothing when no picture is asked for.
std::string ParsePictureOptions(const ParsedArgs& parsed, const std::string& mapPath,
                                std::optional<ComparePicture>& picture);

// Draws the overview of `map`, made as large as the outlined cells when they reach further, and
// the outlines over it, and writes it. False after naming the problem on `err`.
bool WriteComparePicture(const ComparePicture& picture, MapValue& map, const OutlinedCells& cells,
                         std::span<const std::uint32_t> colours, std::ostream& err);

}  // namespace tarnwick::cli
