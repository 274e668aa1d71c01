// The map file reader, both formats. A map that reads, written back and read again, has the
// same cells (apart from the trailer byte, always written as 10, and library 7, which a save
// turns into 6). Writes go to memory.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/document/map_file.h"

namespace {

using tarnwick::CellGrid;
using tarnwick::MapCell;
using tarnwick::MapDocument;

// A map declared far larger than its input holds only empty cells past the input's end, and
// writing it back would make megabytes from a few bytes: the round trip is checked on maps whose
// file is not much larger than the input.
constexpr std::int64_t RoundTripSlack = 4096;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Nothing lies outside the map's columns and rows: the reader wrote only inside them. A read
// leaves no history behind.
void CheckNothingOutside(const MapDocument& doc) {
  for (int x = 0; x < CellGrid::Size; ++x) {
    const int end = doc.MapGrid().UsedEnd(x);
    if (end <= doc.MapGrid().UsedFirst(x)) continue;
    Check(x < doc.MapWidth() && end <= doc.MapHeight());
  }
  Check(doc.History().Count() == 0 && !doc.Modified());
}

void CheckSameCells(const MapDocument& a, const MapDocument& b) {
  Check(a.MapWidth() == b.MapWidth() && a.MapHeight() == b.MapHeight() && a.XorWord() == b.XorWord());
  for (int x = 0; x < a.MapWidth(); ++x)
    for (int y = 0; y < a.MapHeight(); ++y) {
      MapCell first = a.MapGrid().At(x, y);
      MapCell second = b.MapGrid().At(x, y);
      first.Trailer = second.Trailer = 0;
      Check(std::memcmp(&first, &second, sizeof first) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto read = std::make_unique<MapDocument>();
  static const auto again = std::make_unique<MapDocument>();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const bool oldFormat : {false, true}) {
    if (!tarnwick::ReadMapBytes(*read, input, oldFormat)) continue;
    CheckNothingOutside(*read);
    const std::int64_t fileSize =
        static_cast<std::int64_t>(tarnwick::MapHeaderSize) +
        static_cast<std::int64_t>(tarnwick::CellRecordSize) * read->MapWidth() * read->MapHeight();
    if (fileSize > 2 * static_cast<std::int64_t>(size) + RoundTripSlack) continue;
    std::string written;
    Check(tarnwick::EncodeMapFile(*read, 0.0, written).Ok());
    Check(tarnwick::ReadMapBytes(*again, written, false).Ok());
    CheckSameCells(*read, *again);
    for (int x = 0; x < read->MapWidth(); ++x)
      for (int y = 0; y < read->MapHeight(); ++y) Check(read->MapGrid().At(x, y).ObjectLibrary != 7);
  }
  return 0;
}
