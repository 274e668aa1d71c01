#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/document/map_document.h"
#include "core/document/map_value.h"
#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

// Map files: a 54-byte header, then one 15-byte record per cell, column by column. The four
// 16-bit fields of every record (and the width and height) are XORed with the header's word.
inline constexpr std::size_t MapHeaderSize = 54;
inline constexpr std::size_t CellRecordSize = 15;
inline constexpr std::size_t SaveTimeOffset = 27;

// Writes the map in the current format with its scramble word, through a temporary file that
// replaces the target only once it is complete. Objects of library 7 are written as 6; the map
// is not touched. A failure writes nothing; the old file is intact. A FIFO or a device as the
// target is refused, or written straight through, as `special` says.
Result WriteMapFile(const MapValue& map, const std::filesystem::path& path,
                    SpecialTarget special = SpecialTarget::Refuse);
// The same with a given save time (days since 1899-12-30, local time).
Result WriteMapFileAt(const MapValue& map, const std::filesystem::path& path, double saveTime,
                      SpecialTarget special = SpecialTarget::Refuse);

// The file's bytes, as WriteMapFileAt writes them. Fails, with `bytes` untouched, for a size
// outside 0..999.
Result EncodeMapFile(const MapValue& map, double saveTime, std::string& bytes);

// The editor's save: writes the map as WriteMapFile does (to a regular file only) and, once the
// file holds it, makes the document what the file holds. The game knows no library 7, so a map
// saved with such objects holds them as library 6 from then on: that change is one step of the
// history ("Save: Object Library 7 as 6"), and the step after it is the one that counts as
// saved. So the document, the file and Modified agree after a save, after a failed save (which
// changes nothing), and when undo and redo walk across a save.
Result SaveMapDocument(MapDocument& doc, const std::filesystem::path& path);
inline constexpr const char* SaveRelabelStepName = "Save: Object Library 7 as 6";

// How much of a map's body a read found: a file cut short reads as far as it goes, and the
// caller may want to know.
struct MapBodyExtent {
  std::uint64_t ExpectedBytes = 0;
  std::uint64_t ReadBytes = 0;
  bool Whole() const { return ReadBytes >= ExpectedBytes; }
};

// Reads a map file into a value, which then holds the file's map and nothing of the one it held
// before. A short body leaves the missing cells empty. The old format unscrambles only row 0 of
// each column. False, with `map` as it was, when there is no file, it is not a regular file or
// cannot be opened, its header is short, or its width or height is 0 or above 999. Nothing is
// allocated beyond the value's own grid. `extent`, when given, says how much of the body was
// there.
Result ReadMapFile(MapValue& map, const std::filesystem::path& path, bool oldFormat,
                   MapBodyExtent* extent = nullptr);
// The same from a file already opened (OpenRegularFileNoFollow, for names the user did not choose).
Result ReadOpenMapFile(MapValue& map, const UniqueFd& file, bool oldFormat, MapBodyExtent* extent = nullptr);
// The same for a file's bytes held in memory.
Result ReadMapBytes(MapValue& map, std::string_view bytes, bool oldFormat);

// Reads a map file into the document, as a load: the grid is emptied and the history cleared
// as soon as the file is open, and a map read whole counts as unmodified. A short body leaves
// the missing cells empty. The old format unscrambles only row 0 of each
// column. False when there is no file, it is not a regular file or cannot be opened, its header
// is short, or its width or height is 0 or above 999 (the size and word then keep their
// previous values). Nothing is allocated beyond the document's own grids. `extent`, when given,
// says how much of the body was there.
Result ReadMapFile(MapDocument& doc, const std::filesystem::path& path, bool oldFormat,
                   MapBodyExtent* extent = nullptr);
// The same from a file already opened (OpenRegularFileNoFollow, for names the user did not choose).
Result ReadOpenMapFile(MapDocument& doc, const UniqueFd& file, bool oldFormat, MapBodyExtent* extent = nullptr);
// The same for a file's bytes held in memory.
Result ReadMapBytes(MapDocument& doc, std::string_view bytes, bool oldFormat);

// Old maps gave FrontMark and ObjectLibrary no meaning: clears both on every cell of the map.
void ConvertOldCells(MapValue& map);

// The save time stored in a header, and the clock that stamps it.
double CurrentOleDate();
Result ReadSaveTime(const std::filesystem::path& path, double& saveTime);
// "2026-12-16T10:21:05" for a save time, to the nearest second; "" for one that names no date
// between the years 100 and 9999.
std::string OleDateToIso8601(double oleDate);

}  // namespace tarnwick
