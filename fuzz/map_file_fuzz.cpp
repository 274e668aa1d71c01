// The map file reader, both formats. A map that reads, written back and read again, has the
// same cells (apart from the trailer byte, always written as 10, and library 7, which a save
// turns into 6). A document reads what a value reads, as a load. Writes go to memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/document/map_file.h"
#include "fuzz_support.h"

namespace {

using tarnwick::CellGrid;
using tarnwick::MapCell;
using tarnwick::MapDocument;
using tarnwick::MapValue;

// A map declared far larger than its input holds only empty cells past the input's end, and
// writing it back would make megabytes from a few bytes: the round trip is checked on maps whose
// file is not much larger than the input.
constexpr std::int64_t RoundTripSlack = 4096;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Nothing lies outside the map's columns and rows: the reader wrote only inside them.
TARNWICK_FUZZ_CHECK void CheckNothingOutside(const MapValue& map) {
  for (int x = 0; x < CellGrid::Size; ++x) {
    const int end = map.MapGrid().UsedEnd(x);
    if (end <= map.MapGrid().UsedFirst(x)) continue;
    Check(x < map.MapWidth() && end <= map.MapHeight());
  }
}

// The document's read is the value's, as a load: the same map, and no history behind it.
TARNWICK_FUZZ_CHECK void CheckLoaded(const MapDocument& doc, const MapValue& read) {
  Check(doc.Map() == read);
  Check(doc.History().Count() == 0 && !doc.Modified());
}

// The bytes of a cell before its trailer, as three words: comparing them costs three loads, where
// a byte-by-byte or memcmp comparison of every cell would cost more than the code under test.
struct CellWords {
  std::uint64_t First;
  std::uint32_t Second;
  std::uint16_t Third;
  bool operator==(const CellWords&) const = default;
};
static_assert(offsetof(MapCell, Trailer) == 8 + 4 + 2);

CellWords WordsOf(const MapCell& cell) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&cell);
  CellWords words;
  std::memcpy(&words.First, bytes, 8);
  std::memcpy(&words.Second, bytes + 8, 4);
  std::memcpy(&words.Third, bytes + 12, 2);
  return words;
}

// The same cells apart from the trailer byte, with an object of library 7 in `saved` read back
// as library 6: the bytes written carry 6, and the document keeps 7 until a save applies it.
TARNWICK_FUZZ_CHECK void CheckSameCells(const MapValue& saved, const MapValue& again) {
  Check(saved.MapWidth() == again.MapWidth() && saved.MapHeight() == again.MapHeight() &&
        saved.XorWord() == again.XorWord());
  for (int x = 0; x < saved.MapWidth(); ++x) {
    const MapCell* first = saved.MapGrid().Column(x);
    const MapCell* second = again.MapGrid().Column(x);
    for (int y = 0; y < saved.MapHeight(); ++y) {
      MapCell expected = first[y];
      if (expected.ObjectLibrary == 7) expected.ObjectLibrary = 6;
      if (!(WordsOf(expected) == WordsOf(second[y]))) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto read = std::make_unique<MapValue>();
  static const auto again = std::make_unique<MapValue>();
  static const auto loaded = std::make_unique<MapDocument>();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const bool oldFormat : {false, true}) {
    const bool readable = tarnwick::ReadMapBytes(*read, input, oldFormat).Ok();
    // The document passes the format on to the value's reader: one of them is enough here.
    if (!oldFormat) {
      Check(tarnwick::ReadMapBytes(*loaded, input, oldFormat).Ok() == readable);
      if (readable) CheckLoaded(*loaded, *read);
    }
    if (!readable) continue;
    CheckNothingOutside(*read);
    const std::int64_t fileSize =
        static_cast<std::int64_t>(tarnwick::MapHeaderSize) +
        static_cast<std::int64_t>(tarnwick::CellRecordSize) * read->MapWidth() * read->MapHeight();
    if (fileSize > 2 * static_cast<std::int64_t>(size) + RoundTripSlack) continue;
    std::string written;
    Check(tarnwick::EncodeMapFile(*read, 0.0, written).Ok());
    Check(tarnwick::ReadMapBytes(*again, written, false).Ok());
    CheckSameCells(*read, *again);
  }
  return 0;
}
