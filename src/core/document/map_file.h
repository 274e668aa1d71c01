#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/document/map_document.h"
#include "core/util/result.h"

namespace tarnwick {

// Map files: a 54-byte header, then one 15-byte record per cell, column by column. The four
// 16-bit fields of every record (and the width and height) are XORed with the header's word.
inline constexpr std::size_t MapHeaderSize = 54;
inline constexpr std::size_t CellRecordSize = 15;
inline constexpr std::size_t SaveTimeOffset = 27;

// Writes the map in the current format with the document's scramble word, through a temporary
// file that replaces the target only once it is complete. Library 7 is written as 6, and stays
// 6 in the grid. A failure writes nothing; the old file is intact.
Result WriteMapFile(MapDocument& doc, const std::filesystem::path& path);
// The same with a given save time (days since 1899-12-30, local time).
Result WriteMapFileAt(MapDocument& doc, const std::filesystem::path& path, double saveTime);

// The file's bytes, as WriteMapFileAt writes them (and with the same change of library 7 to 6
// in the grid). Fails, with `bytes` untouched, for a size outside 0..999.
Result EncodeMapFile(MapDocument& doc, double saveTime, std::string& bytes);

// Reads a map file into the document, as a load: the grid is emptied and the history cleared
// as soon as the file is open, and a map read whole counts as unmodified. A short body leaves
// the missing cells empty. The old format unscrambles only row 0 of each
// column. False when there is no file, it is not a regular file or cannot be opened, its header
// is short, or its width or height is 0 or above 999 (the size and word then keep their
// previous values). Nothing is allocated beyond the document's own grids.
Result ReadMapFile(MapDocument& doc, const std::filesystem::path& path, bool oldFormat);
// The same for a file's bytes held in memory.
Result ReadMapBytes(MapDocument& doc, std::string_view bytes, bool oldFormat);

// Old maps gave FrontMark and ObjectLibrary no meaning: clears both on every cell of the map.
void ConvertOldCells(MapDocument& doc);

// The save time stored in a header, and the clock that stamps it.
double CurrentOleDate();
Result ReadSaveTime(const std::filesystem::path& path, double& saveTime);
// "2026-12-16T10:21:05" for a save time, to the nearest second; "" for one that names no date
// between the years 100 and 9999.
std::string OleDateToIso8601(double oleDate);

}  // namespace tarnwick
