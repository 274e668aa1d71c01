#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/compare/change_outlines.h"
#include "core/util/program_random.h"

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

// Placed over the view, a cell's box follows the view's cell geometry: at zoom 0.5 cell (2, 1)
// covers the paint-area pixels 48..71 x 16..31, here seen from (10, 5).
TEST(ChangeOutlines, PlacedCellsFollowTheViewsGeometry) {
  OutlinedCells cells(4, 3);
  cells.Mark(2, 1, 2);
  Surface picture(60, 40, Paper);
  DrawOutlines(picture, cells, Colours, {0.5, 10, 5}, {0, 0, 60, 40});
  // The box 38..61 x 11..26 with one pixel more each side, two pixels wide.
  const int left = 37, right = 63, top = 10, bottom = 28;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      const bool line = inside && (x < left + 2 || x >= right - 2 || y < top + 2 || y >= bottom - 2);
      EXPECT_EQ(picture.Pixel(x, y), line ? Colours[1] : Paper) << x << ", " << y;
    }
  }
  EXPECT_EQ(OutlinePixels({0.5, 10, 5}, 2, 1, 3, 2), (PixelRect{left, top, right, bottom}));
}

// Kinds strewn at random, so that lines of every kind meet and cover one another.
OutlinedCells StrewnCells(std::int32_t width, std::int32_t height, ProgramRandom& random) {
  OutlinedCells cells(width, height);
  for (std::int32_t x = 0; x < width; ++x)
    for (std::int32_t y = 0; y < height; ++y) cells.Mark(x, y, static_cast<std::uint8_t>(random.Below(4)));
  return cells;
}

// A part of the picture cleared and drawn again alone ends as the whole drawing left it, and
// nothing outside the part is touched: at every zoom, from places off the map's corner too.
TEST(ChangeOutlines, APartDrawnAgainAloneEndsAsTheWhole) {
  constexpr std::uint32_t Untouched = 0xFF123456u;
  ProgramRandom random;
  const OutlinedCells cells = StrewnCells(40, 30, random);
  for (const double zoom : {0.05, 0.15, 0.4, 1.0, 2.0}) {
    for (const auto& [left, top] : {std::pair(0, 0), std::pair(37, 11), std::pair(-5, -3)}) {
      const OutlinePlacement at{zoom, left, top};
      Surface whole(160, 100, Paper);
      DrawOutlines(whole, cells, Colours, at, {0, 0, 160, 100});
      for (int part = 0; part < 8; ++part) {
        const int x0 = random.Below(160), y0 = random.Below(100);
        const PixelRect clip{x0, y0, x0 + 1 + random.Below(60), y0 + 1 + random.Below(40)};
        Surface again(160, 100, Untouched);
        for (std::int64_t y = clip.Top; y < std::min<std::int64_t>(clip.Bottom, 100); ++y)
          for (std::int64_t x = clip.Left; x < std::min<std::int64_t>(clip.Right, 160); ++x)
            again.Row(static_cast<int>(y))[x] = Paper;
        DrawOutlines(again, cells, Colours, at, clip);
        for (int y = 0; y < 100; ++y) {
          for (int x = 0; x < 160; ++x) {
            const bool inClip = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            ASSERT_EQ(again.Pixel(x, y), inClip ? whole.Pixel(x, y) : Untouched)
                << "zoom " << zoom << " from " << left << ", " << top << " at " << x << ", " << y;
          }
        }
      }
    }
  }
}

// The lines of the cells of a rectangle lie inside the pixels OutlinePixels names for it.
TEST(ChangeOutlines, OutlinePixelsHoldTheLinesOfTheirCells) {
  ProgramRandom random;
  for (const double zoom : {0.05, 0.2, 1.0, 1.4}) {
    for (int round = 0; round < 10; ++round) {
      const std::int32_t left = random.Below(10), top = random.Below(10);
      const std::int32_t right = left + 1 + random.Below(6), bottom = top + 1 + random.Below(6);
      OutlinedCells cells(20, 20);
      for (std::int32_t x = left; x < right; ++x)
        for (std::int32_t y = top; y < bottom; ++y) cells.Mark(x, y, static_cast<std::uint8_t>(1 + random.Below(2)));
      const OutlinePlacement at{zoom, 3, 2};
      Surface picture(1000, 700, Paper);
      DrawOutlines(picture, cells, Colours, at, {0, 0, 1000, 700});
      const PixelRect box = OutlinePixels(at, left, top, right, bottom);
      for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1000; ++x) {
          if (picture.Pixel(x, y) == Paper) continue;
          ASSERT_TRUE(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) << zoom << ": " << x << ", " << y;
        }
      }
    }
  }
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
