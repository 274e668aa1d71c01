/*
 * Checks that the layers split a map cell's bits between them without gaps or overlaps, that one
 * layer can be copied without disturbing the rest, and that sets of layers survive being read from
 * and written to text. Cells are built from raw bytes, so the first two tests reach bits whatever
 * field they lie in. The layer tests run over AllCellLayers, so a layer added there is checked
 * too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "core/document/cell_layers.h"

namespace tarnwick {
namespace {

// The array reference accepts exactly 15 bytes, so a table of the wrong length does not compile.
// The copy counts on MapCell having that same size.
MapCell CellFromBytes(const unsigned char (&bytes)[15]) {
  MapCell cell;
  std::memcpy(&cell, bytes, sizeof cell);
  return cell;
}

// Each bit of a cell but the trailer's belongs to one layer: flipping it changes that layer's
// value alone, and writing the value back into a copy of the old cell gives the new one.
TEST(CellLayers, EveryBitButTheTrailersBelongsToExactlyOneLayer) {
  // Every byte before the last has both set and clear bits, so the flips go in both directions;
  // byte 0, bit 0 turns 0x12 into 0x13.
  const unsigned char base[15] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44, 0x05, 0x66, 10};
  const MapCell before = CellFromBytes(base);
  for (std::size_t byte = 0; byte < offsetof(MapCell, Trailer); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      unsigned char flipped[15];
      std::memcpy(flipped, base, sizeof flipped);
      flipped[byte] ^= static_cast<unsigned char>(1u << bit);
      const MapCell after = CellFromBytes(flipped);
      int changed = 0;
      for (const CellLayer layer : AllCellLayers) {
        if (LayerValue(before, layer) == LayerValue(after, layer)) continue;
        ++changed;
        // Starting from the old cell and comparing all bytes exposes a setter that drops bits or
        // spills into another layer.
        MapCell rebuilt = before;
        SetLayerValue(rebuilt, layer, LayerValue(after, layer));
        EXPECT_EQ(std::memcmp(&rebuilt, &after, sizeof rebuilt), 0) << "byte " << byte << " bit " << bit;
        EXPECT_LE(LayerValue(after, layer), LayerValueLimit(layer)) << CellLayerName(layer);
      }
      // A count of 0 means a bit that no layer covers, and 2 or more means layers that overlap.
      EXPECT_EQ(changed, 1) << "byte " << byte << " bit " << bit;
    }
  }
}

TEST(CellLayers, CopyingALayerLeavesTheOthers) {
  const unsigned char a[15] = {0x05, 0x80, 0x07, 0x00, 0x09, 0x00, 0x0B, 0x80, 0x83, 0x02, 0x84, 0x10, 0x03, 0x09, 10};
  const unsigned char b[15] = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 10};
  for (const CellLayer layer : AllCellLayers) {
    MapCell to = CellFromBytes(b);
    CopyLayer(to, CellFromBytes(a), layer);
    for (const CellLayer other : AllCellLayers) {
      // Both branches yield a temporary, which the const reference keeps alive to the end of the
      // loop body.
      const MapCell& expected = other == layer ? CellFromBytes(a) : CellFromBytes(b);
      EXPECT_EQ(LayerValue(to, other), LayerValue(expected, other)) << CellLayerName(layer) << " into " << CellLayerName(other);
    }
  }
}

TEST(CellLayers, SetsReadAndWriteTheirNames) {
  // Writing uses a fixed order, drops repeats and shortens a full set to "all", so equal sets give
  // equal text. Empty text is refused; the empty set has to be spelled "none".
  const struct {
    const char* text;
    std::optional<CellLayerSet> expected;
    const char* written;  // null: as read
  } cases[] = {
      {"all", CellLayerSet::All(), nullptr},
      {"none", CellLayerSet{}, nullptr},
      {"tiles,objects", CellLayerSet::Of(CellLayer::BigTile).With(CellLayer::Object), nullptr},
      {"objects,tiles,objects", CellLayerSet::Of(CellLayer::BigTile).With(CellLayer::Object), "tiles,objects"},
      {"tiles,small-tiles,objects,marks,animation,lights,doors", CellLayerSet::All(), "all"},
      {"doors", CellLayerSet::Of(CellLayer::Door), nullptr},
      {"", std::nullopt, nullptr},
      {"tiles,", std::nullopt, nullptr},
      {",tiles", std::nullopt, nullptr},
      {"Tiles", std::nullopt, nullptr},
      {"tiles objects", std::nullopt, nullptr},
      {"light", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<CellLayerSet> read = ParseCellLayerSet(c.text);
    // A mismatch ends the test here, before either optional is dereferenced.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (!read) continue;
    EXPECT_EQ(read->Bits(), c.expected->Bits()) << c.text;
    EXPECT_EQ(CellLayerSetText(*read), c.written != nullptr ? c.written : c.text) << c.text;
  }
}

}  // namespace
}  // namespace tarnwick
