/*
 * Checks the options for a picture of a comparison, and later draws and writes it.
 * ParsePictureOptions runs first and settles the path and the library candidates;
 * WriteComparePicture then opens the libraries, renders the map and puts the outlines on top.
 */
#include "cli/compare_picture.h"

#include <algorithm>
#include <ostream>

#include "core/document/map_value.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"

namespace tarnwick::cli {

std::string ParsePictureOptions(const ParsedArgs& parsed, const std::string& mapPath,
                                std::optional<ComparePicture>& picture) {
  // Cleared first and set only at the very end, so `picture` is empty whenever a problem is
  // answered or no picture was asked for.
  picture.reset();
  if (parsed.Values.count("--picture") == 0) {
    if (parsed.Values.count("--libs") != 0) return "--libs goes with --picture";
    return {};
  }
  ComparePicture asked{parsed.Values.at("--picture"), mapPath, {}};
  if (const std::string type = UnwrittenPictureType(asked.Path); !type.empty())
    return "--picture " + asked.Path + ": cannot write \"" + type + "\" pictures; use .png or .bmp";
  // The differences go there already.
  if (IsStandardOutput(asked.Path)) return "--picture " + asked.Path + ": the standard output takes the differences";
  if (std::string problem = FindLibraryCandidates(parsed, mapPath, asked.Libraries); !problem.empty()) return problem;
  picture = std::move(asked);
  return {};
}

// The caller's map itself is resized, and never made smaller: a map 100 cells wide with outlines
// reaching 120 becomes 120 wide.
bool WriteComparePicture(const ComparePicture& picture, MapValue& map, const OutlinedCells& cells,
                         std::span<const std::uint32_t> colours, std::ostream& err) {
  // Cells beyond the map drawn (a diff's removed columns) are empty on it, and outlined there.
  map.SetSize(std::max(map.MapWidth(), cells.Width()), std::max(map.MapHeight(), cells.Height()));
  ImageLibraries libraries;
  // The libraries have to be open before the overview is rendered, as the drawing takes its images
  // from them.
  if (!OpenLibrariesFor(map, picture.MapPath, picture.Libraries, libraries, err)) return false;
  Surface overview = RenderOverview(map, libraries);
  ReportLeftOutImages(libraries, err);
  DrawOutlines(overview, cells, colours);
  if (const Result written = WritePicture(overview, picture.Path, SpecialTarget::WriteThrough); !written) {
    Report(err, picture.Path, written.Reason());
    return false;
  }
  return true;
}

}  // namespace tarnwick::cli
