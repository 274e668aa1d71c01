#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/compare/change_outlines.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t Paper = 0xFF808080u;
constexpr std::array<std::uint32_t, 2> Colours = {0xFFFF0000u, 0xFF0000FFu};

// The picture as rows of letters: '.' untouched, 'r' and 'b' the two colours.
std::vector<std::string> Rows(const Surface& picture) {
  std::vector<std::string> rows;
  for (int y = 0; y < picture.Height(); ++y) {
    std::string row;
    for (int x = 0; x < picture.Width(); ++x)
      row += picture.Pixel(x, y) == Colours[0] ? 'r' : picture.Pixel(x, y) == Colours[1] ? 'b' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(ChangeOutlines, OutlineEachGroupOfCellsOfOneKind) {
  // Three cells a side, 18 x 12 pixels. Where two kinds meet, the later cell's line covers.
  const struct {
    const char* what;
    std::vector<std::array<int, 3>> marks;  // x, y, kind
    int firstRow;                           // of those drawn; the others are untouched
    std::vector<std::string> rows;
  } cases[] = {
      {"one cell",
       {{1, 1, 1}},
       3,
       {".....rrrrrrrr.....",
        ".....rrrrrrrr.....",
        ".....rr....rr.....",
        ".....rr....rr.....",
        ".....rrrrrrrr.....",
        ".....rrrrrrrr....."}},
      {"two cells of one kind, the first at the corner",
       {{0, 0, 2}, {1, 0, 2}},
       0,
       {"bbbbbbbbbbbbb.....",
        "b..........bb.....",
        "b..........bb.....",
        "bbbbbbbbbbbbb.....",
        "bbbbbbbbbbbbb....."}},
      {"two kinds side by side",
       {{1, 2, 1}, {2, 2, 2}},
       7,
       {".....rrrrrrbbbbbbb",
        ".....rrrrrrbbbbbbb",
        ".....rr....bb....b",
        ".....rr....bb....b",
        ".....rrrrrrbbbbbbb"}},
      {"a kind without a colour", {{1, 1, 3}}, 0, {}},
  };
  for (const auto& c : cases) {
    Surface picture(18, 12, Paper);
    OutlinedCells cells(3, 3);
    for (const auto& [x, y, kind] : c.marks) cells.Mark(x, y, static_cast<std::uint8_t>(kind));
    DrawOutlines(picture, cells, Colours);
    std::vector<std::string> expected(12, std::string(18, '.'));
    std::copy(c.rows.begin(), c.rows.end(), expected.begin() + c.firstRow);
    EXPECT_EQ(Rows(picture), expected) << c.what;
  }
}

TEST(ChangeOutlines, MarksOutsideTheCellsAreNone) {
  OutlinedCells cells(2, 2);
  cells.Mark(-1, 0, 1);
  cells.Mark(2, 0, 1);
  cells.Mark(0, 2, 1);
  for (int x = -1; x <= 2; ++x)
    for (int y = -1; y <= 2; ++y) EXPECT_EQ(cells.KindAt(x, y), 0) << x << ", " << y;
  // A picture smaller than the cells is drawn as far as it goes.
  cells.Mark(1, 1, 1);
  Surface picture(4, 3, Paper);
  DrawOutlines(picture, cells, Colours);
  EXPECT_EQ(Rows(picture), (std::vector<std::string>{"....", "....", "...."}));
}

TEST(ChangeOutlines, ADiffCellHasItsLayersKind) {
  EXPECT_EQ(DiffOutlineKind({}), 0);
  for (const CellLayer layer : AllCellLayers) {
    const std::uint8_t kind = DiffOutlineKind(CellLayerSet::Of(layer));
    EXPECT_EQ(kind, static_cast<int>(layer) + 1) << CellLayerName(layer);
    EXPECT_NE(DiffOutlineColours[kind - 1u], DiffOutlineColours[SeveralLayersKind - 1u]);
  }
  EXPECT_EQ(DiffOutlineKind(CellLayerSet::Of(CellLayer::Door).With(CellLayer::BigTile)), SeveralLayersKind);
}

}  // namespace
}  // namespace tarnwick
