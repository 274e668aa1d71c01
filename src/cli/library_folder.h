#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace tarnwick {
class ImageLibraries;
class MapValue;
}

namespace tarnwick::cli {

// Where a command that draws a map finds the image libraries: the folder of --libs when given,
// else the map's own folder, then the working directory.
struct LibraryCandidates {
  std::vector<std::filesystem::path> Folders;
};

// The candidates for drawing the map at `mapPath`, from the command's --libs. Answers "" or the
// usage problem (a --libs that names no folder, which would otherwise draw nothing without a
// word of why).
std::string FindLibraryCandidates(const ParsedArgs& parsed, const std::string& mapPath, LibraryCandidates& candidates);

// Opens the libraries `map` draws from, from the first candidate that holds any of them, and
// names on `err` the libraries that cannot be used or that the map needs and the folder lacks.
// False, after saying which libraries were looked for where, when no candidate holds any.
bool OpenLibrariesFor(const MapValue& map, const std::string& mapPath, const LibraryCandidates& candidates,
                      ImageLibraries& libraries, std::ostream& err);

// Names on `err` each image drawing had to leave out.
void ReportLeftOutImages(ImageLibraries& libraries, std::ostream& err);

// The picture types written are BMP and PNG; a name asking for another would get BMP bytes under
// a lying extension. A FIFO or a terminal has no type of its own and takes BMP. Answers the
// extension of a type not written, or "".
std::string UnwrittenPictureType(const std::string& path);

}  // namespace tarnwick::cli
