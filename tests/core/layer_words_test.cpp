#include <gtest/gtest.h>

#include <string>

#include "core/compare/layer_words.h"

namespace tarnwick {
namespace {

TEST(LayerWords, NameEachLayersValue) {
  const struct {
    CellLayer layer;
    std::uint32_t value;
    const char* words;
  } cases[] = {
      {CellLayer::BigTile, 0, "none"},
      {CellLayer::BigTile, 1, "image 0 (set 0, piece 0)"},
      {CellLayer::BigTile, 312, "image 311 (set 6, piece 11)"},
      {CellLayer::SmallTile, 0, "none"},
      {CellLayer::SmallTile, 58, "image 57"},
      {CellLayer::SmallTile, 0xFFFF, "image 65534"},
      {CellLayer::Object, 0, "none"},
      {CellLayer::Object, 2u << 16 | 46, "image 45 of Objects3.qbl"},
      {CellLayer::Object, 1, "image 0 of Objects.qbl"},
      {CellLayer::Object, 17u << 16 | 1, "image 0 of Objects18.qbl"},
      {CellLayer::Object, 3u << 16, "none, library Objects4.qbl"},
      {CellLayer::Object, 19u << 16 | 3, "image 2 of library 20, drawn from Objects.qbl"},
      {CellLayer::Marks, 0, "none"},
      {CellLayer::Marks, 1, "back mark"},
      {CellLayer::Marks, 2, "front mark"},
      {CellLayer::Marks, 5u << 2 | 3, "back mark, front mark, extra 5"},
      {CellLayer::Marks, 7u << 2, "extra 7"},
      {CellLayer::Animation, 0, "none"},
      {CellLayer::Animation, 5u << 8 | 3, "frames 3, tick 5"},
      {CellLayer::Animation, 0x80, "alpha"},
      {CellLayer::Animation, 0xFF, "frames 127, alpha"},
      {CellLayer::Light, 0, "none"},
      {CellLayer::Light, 2, "light 2"},
      {CellLayer::Door, 0, "none"},
      {CellLayer::Door, 3u << 8 | 0x81, "door 1, core, offset 3"},
      {CellLayer::Door, 3u << 8, "offset 3"},
      {CellLayer::Door, 4, "door 4"},
  };
  for (const auto& c : cases) {
    std::string text = "> ";
    AppendLayerWords(text, c.layer, c.value);
    EXPECT_EQ(text, std::string("> ") + c.words) << CellLayerName(c.layer) << " " << c.value;
  }
}

TEST(LayerWords, ACellNamesTheLayersThatHoldAnything) {
  MapCell cell{};
  std::string text;
  EXPECT_FALSE(AppendCellWords(text, cell));
  EXPECT_EQ(text, "");
  cell.Trailer = 10;
  EXPECT_FALSE(AppendCellWords(text, cell));

  cell.BackImage = 0x8000 | 52;
  cell.FrontImage = 8;
  cell.ObjectLibrary = 1;
  cell.Light = 1;
  EXPECT_TRUE(AppendCellWords(text, cell));
  EXPECT_EQ(text, "tiles: image 51 (set 1, piece 1); objects: image 7 of Objects2.qbl; marks: back mark; lights: light 1");
}

}  // namespace
}  // namespace tarnwick
