/*
 * Checks the wording of cell contents, first for single packed values through AppendLayerWords,
 * then for a whole MapCell through AppendCellWords. The expected strings also serve as worked
 * examples of how each layer packs its value.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/compare/layer_words.h"

namespace tarnwick {
namespace {

// Image numbers are stored plus one, so 0 can mean none: 312 is image 311, which is set 6, piece
// 11 (6 * 50 + 11). Objects keep the library in the upper 16 bits, so 2 << 16 | 46 is image 45 of
// the third library.
TEST(LayerWords, NameEachLayersValue) {
  const struct {
    CellLayer layer;
    std::vector<std::pair<std::uint32_t, const char*>> words;  // a packed value and its words
  } cases[] = {
      {CellLayer::BigTile, {{0, "none"}, {1, "image 0 (set 0, piece 0)"}, {312, "image 311 (set 6, piece 11)"}}},
      {CellLayer::SmallTile, {{0, "none"}, {58, "image 57"}, {0xFFFF, "image 65534"}}},
      {CellLayer::Object,
       {{0, "none"},
        {2u << 16 | 46, "image 45 of Objects3.qbl"},
        {1, "image 0 of Objects.qbl"},
        {17u << 16 | 1, "image 0 of Objects18.qbl"},
        {3u << 16, "none, library Objects4.qbl"},
        {19u << 16 | 3, "image 2 of library 20, drawn from Objects.qbl"}}},
      {CellLayer::Marks,
       {{0, "none"}, {1, "back mark"}, {2, "front mark"}, {5u << 2 | 3, "back mark, front mark, extra 5"}, {7u << 2, "extra 7"}}},
      {CellLayer::Animation, {{0, "none"}, {5u << 8 | 3, "frames 3, tick 5"}, {0x80, "alpha"}, {0xFF, "frames 127, alpha"}}},
      {CellLayer::Light, {{0, "none"}, {2, "light 2"}}},
      {CellLayer::Door, {{0, "none"}, {3u << 8 | 0x81, "door 1, core, offset 3"}, {3u << 8, "offset 3"}, {4, "door 4"}}},
  };
  for (const auto& c : cases) {
    for (const auto& [value, words] : c.words) {
      // The prefix shows that words are appended and existing text is kept.
      std::string text = "> ";
      AppendLayerWords(text, c.layer, value);
      EXPECT_EQ(text, std::string("> ") + words) << CellLayerName(c.layer) << " " << value;
    }
  }
}

TEST(LayerWords, ACellNamesTheLayersThatHoldAnything) {
  MapCell cell{};
  std::string text;
  EXPECT_FALSE(AppendCellWords(text, cell));
  EXPECT_EQ(text, "");
  // The trailer alone does not make a cell count as holding anything.
  cell.Trailer = 10;
  EXPECT_FALSE(AppendCellWords(text, cell));

  // One field feeds two layers: 0x8000 is the back mark, and 52 is tile image 51.
  cell.BackImage = 0x8000 | 52;
  cell.FrontImage = 8;
  cell.ObjectLibrary = 1;
  cell.Light = 1;
  EXPECT_TRUE(AppendCellWords(text, cell));
  EXPECT_EQ(text, "tiles: image 51 (set 1, piece 1); objects: image 7 of Objects2.qbl; marks: back mark; lights: light 1");
}

}  // namespace
}  // namespace tarnwick
