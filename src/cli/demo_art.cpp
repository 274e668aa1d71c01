/*
 * Draws the demo's palette, terrain tiles, patch tiles and object pictures by formula. Colours are
 * worked out as a ramp and a brightness, which Shade turns into a palette index; index 0 stays
 * free for transparency, a rule that the tiles, Board and DemoPalette share. Tiles take a texture
 * from a tone function and cut it with a shape field, both kept in a TileTable so that pieces can
 * share them. Objects are painted on a Board from back to front, and many are closed with Outline.
 * Hash01 takes the place of random numbers, so the same coordinates and seed give the same value.
 */
#include "cli/demo_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/util/map_units.h"

namespace tarnwick::cli {

namespace {

constexpr double Pi = 3.14159265358979323846;

// --- palette: sixteen ramps of sixteen shades, dark to light ------------------------------------

enum Ramp : int {
  // A ramp's number times 16 is its first palette index, so WaterRamp, number 4, covers 64 to 79.
  // The rows of RampEnds must keep this order.
  Grey, GrassRamp, Leaf, SandRamp, WaterRamp, StoneRamp, DirtRamp, SnowRamp,
  Bark, RoofRed, Slate, Plaster, Yellow, Pink, Flame, Moss
};

struct Rgb {
  int r, g, b;
};

constexpr std::array<std::array<Rgb, 2>, 16> RampEnds = {{
    {{{22, 22, 26}, {238, 238, 242}}},  // Grey
    {{{26, 60, 20}, {156, 204, 86}}},   // GrassRamp
    {{{12, 42, 22}, {118, 178, 74}}},   // Leaf
    {{{122, 96, 56}, {248, 230, 176}}},   // SandRamp
    {{{10, 32, 84}, {128, 198, 238}}},    // WaterRamp
    {{{54, 54, 62}, {206, 204, 196}}},    // StoneRamp
    {{{58, 36, 18}, {186, 140, 90}}},     // DirtRamp
    {{{118, 134, 166}, {252, 253, 255}}}, // SnowRamp
    {{{38, 22, 10}, {166, 116, 64}}},     // Bark
    {{{72, 16, 10}, {236, 118, 84}}},     // RoofRed
    {{{30, 36, 62}, {146, 156, 196}}},    // Slate
    {{{112, 96, 76}, {248, 238, 214}}},   // Plaster
    {{{124, 92, 2}, {255, 244, 128}}},    // Yellow
    {{{104, 22, 62}, {255, 168, 214}}},   // Pink
    {{{124, 42, 2}, {255, 226, 128}}},    // Flame
    {{{42, 46, 16}, {176, 176, 96}}},     // Moss
}};

using Pixel = std::uint8_t;

// Brightness may run past 0 or 1; the clamp then holds the end shade. Shade(GrassRamp, 0.5) rounds
// 7.5 to step 8 and gives 1 * 16 + 8 = 24. The result is at least 1, so a painted pixel counts as
// opaque.
Pixel Shade(int ramp, double t) {
  const int step = std::clamp(static_cast<int>(std::lround(t * 15.0)), 0, 15);
  const int index = ramp * 16 + step;
  return static_cast<Pixel>(index == 0 ? 1 : index);  // index 0 is the transparent black
}

// --- noise that repeats with the tile --------------------------------------------------------

double Hash01(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine
  // here, where signed products could overflow.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits over 2^24 give a value from 0 up to, but not including, 1.
  return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
}

// `%` keeps the sign of its left side, so the sum lifts it: Wrap(-1, 6) goes through -1 and 5 to
// 5. The period must be positive.
int Wrap(int value, int period) { return ((value % period) + period) % period; }

// Value noise on a lattice of `spacing` pixels that repeats every period (multiples of it).
double LatticeNoise(double x, double y, int spacing, int periodX, int periodY, int seed) {
  // Spacing has to divide both periods. At spacing 16 a 96 x 64 tile has 6 x 4 cells and a 48 x 32
  // tile has 3 x 2.
  const int cellsX = periodX / spacing;
  const int cellsY = periodY / spacing;
  const double gx = x / spacing;
  const double gy = y / spacing;
  const int x0 = static_cast<int>(std::floor(gx));
  const int y0 = static_cast<int>(std::floor(gy));
  const double fx = gx - x0;
  const double fy = gy - y0;
  // The smoothstep weight has zero slope at 0 and 1, so no creases show along the lattice lines;
  // 0.5 stays 0.5 and 0.25 becomes about 0.156.
  const double sx = fx * fx * (3 - 2 * fx);
  const double sy = fy * fy * (3 - 2 * fy);
  // Wrapping the cell makes the noise repeat: at x = 95 with spacing 16 and period 96 the
  // right-hand column is 6, which wraps to 0, the column the next copy starts with.
  const auto at = [&](int cx, int cy) { return Hash01(Wrap(cx, cellsX), Wrap(cy, cellsY), seed); };
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Adds three layers, each finer and weaker than the one before. The weights sum to 1, so the
// result stays between 0 and 1 and a caller can subtract 0.5 to swing around a base shade.
double Fbm(double x, double y, int periodX, int periodY, int seed) {
  return 0.5 * LatticeNoise(x, y, 16, periodX, periodY, seed) + 0.3 * LatticeNoise(x, y, 8, periodX, periodY, seed + 1) +
         0.2 * LatticeNoise(x, y, 4, periodX, periodY, seed + 2);
}

// --- terrain textures -------------------------------------------------------------------------

struct Tone {
  int ramp;
  // 0 is the ramp's dark end and 1 its light end; values beyond either are allowed until Shade
  // clamps them.
  double t;
};

struct Period {
  int x;
  int y;
};

// Values over a tile by key, each worked out once: the pieces of a set show the same textures
// cut by the same few shapes, and the noise behind both is most of the demo's making.
template <typename Value>
class TileTable {
 public:
  TileTable(int width, int height) : width_(width), height_(height) {}

  // The values of `key`, made by valueOf(x, y) on its first use.
  const std::vector<Value>& Of(int key, const std::function<Value(int, int)>& valueOf) {
    // Only the key is looked up, so it has to tell apart everything that changes the values; a
    // later call with the same key ignores its valueOf.
    std::vector<Value>& values = tables_[key];
    if (values.empty()) {
      values.reserve(static_cast<std::size_t>(width_ * height_));
      // Filled row by row, so callers index with y * width + x.
      for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) values.push_back(valueOf(x, y));
    }
    return values;
  }

 private:
  int width_;
  int height_;
  std::map<int, std::vector<Value>> tables_;  // nodes stay put: callers hold several at once
};

// Gives one pixel of a terrain: a base brightness, broad patches from n, fine speckle from grain
// (-0.5 to 0.5), then marks of its own. The kind's number shifts the seeds so that the terrains do
// not share one pattern.
Tone TerrainTone(TerrainKind kind, int x, int y, Period p) {
  const double n = Fbm(x, y, p.x, p.y, 11 + static_cast<int>(kind) * 7);
  const double grain = Hash01(x, y, 5 + static_cast<int>(kind)) - 0.5;
  switch (kind) {
    case TerrainKind::Grass: {
      double t = 0.38 + 0.42 * (n - 0.5) + 0.12 * grain;
      // y / 3 gives three rows the same hash, so a blade is one pixel wide and three tall.
      if (Hash01(x, y / 3, 91) > 0.93) t += 0.18;  // blades
      if (Hash01(x, y, 92) > 0.985) t -= 0.25;
      return {GrassRamp, t};
    }
    case TerrainKind::Sand: {
      // Whole numbers of waves across the tile, 2 along x and 5 along y, bring the sine back to
      // its start at the edge; fractions would show a seam. The noise bends the ripples and
      // repeats as well.
      const double ripple = std::sin(2 * Pi * (2.0 * x / p.x + 5.0 * y / p.y) + 4 * n);
      return {SandRamp, 0.6 + 0.3 * (n - 0.5) + 0.07 * ripple + 0.08 * grain};
    }
    case TerrainKind::Water: {
      const double wave = std::sin(2 * Pi * (1.0 * x / p.x + 4.0 * y / p.y) + 6 * Fbm(x, y, p.x, p.y, 77));
      double t = 0.36 + 0.3 * (n - 0.5) + 0.04 * grain;
      if (wave > 0.86) t += 0.28;
      else if (wave < -0.9) t -= 0.08;
      return {WaterRamp, t};
    }
    case TerrainKind::Stone: {
      // Blocks of 24 x 16, with odd rows moved by half a block. At x = 90, y = 20 the row is 1 and
      // 102 wraps to 6, so column 0 holds both halves of a block that crosses the tile's side, and
      // they get one shade.
      const int row = Wrap(y, p.y) / 16;
      const int shifted = Wrap(x + (row % 2) * 12, p.x);
      const int col = shifted / 24;
      const int lx = shifted % 24;
      const int ly = Wrap(y, p.y) % 16;
      if (lx == 0 || ly == 0) return {StoneRamp, 0.12};
      double t = 0.42 + 0.22 * Hash01(col, row, 31) + 0.15 * (n - 0.5) + 0.06 * grain;
      // Light along the top and left, dark along the bottom and right, as if lit from the upper
      // left.
      if (lx == 1 || ly == 1) t += 0.16;
      if (lx == 23 || ly == 15) t -= 0.14;
      return {StoneRamp, t};
    }
    case TerrainKind::Dirt: {
      double t = 0.45 + 0.4 * (n - 0.5) + 0.12 * grain;
      if (Hash01(x / 2, y / 2, 41) > 0.965) t += 0.25;
      return {DirtRamp, t};
    }
    case TerrainKind::Snow: {
      double t = 0.76 + 0.3 * (n - 0.5) + 0.05 * grain;
      if (Hash01(x, y, 51) > 0.99) t = 1.0;
      return {SnowRamp, t};
    }
  }
  return {Grey, 0.5};
}

// Details that make each full piece a little different, kept clear of the tile's edges.
void AddDetails(std::vector<Pixel>& pixels, int width, int height, TerrainKind kind, int variant) {
  // Variant 0 keeps the bare texture; variants 1 to 4 get 4 to 7 marks.
  if (variant == 0) return;
  const int count = 3 + variant;
  for (int i = 0; i < count; ++i) {
    // Centres lie from 8 to 87 on a 96-pixel tile. A snow line reaches 5 pixels to each side, so
    // at centre 8 its end falls on 3 and `put` drops it.
    const int cx = 8 + static_cast<int>(Hash01(i, variant, 200 + static_cast<int>(kind)) * (width - 16));
    const int cy = 8 + static_cast<int>(Hash01(variant, i, 300 + static_cast<int>(kind)) * (height - 16));
    const auto put = [&](int x, int y, Pixel value) {
      if (x >= 4 && y >= 4 && x < width - 4 && y < height - 4) pixels[static_cast<std::size_t>(y * width + x)] = value;
    };
    switch (kind) {
      case TerrainKind::Grass: {
        const int ramp = (i % 3 == 0) ? Pink : (i % 3 == 1 ? Yellow : Plaster);
        for (int d = -1; d <= 1; ++d) {
          put(cx + d, cy, Shade(ramp, 0.75));
          put(cx, cy + d, Shade(ramp, 0.75));
        }
        // Comes after the petals, which paint the centre too.
        put(cx, cy, Shade(Yellow, 0.4));
        break;
      }
      case TerrainKind::Sand:
      case TerrainKind::Dirt:
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -2; dx <= 2; ++dx)
            if (std::abs(dx) + std::abs(dy) < 3) put(cx + dx, cy + dy, Shade(StoneRamp, 0.55 - 0.12 * dy + 0.05 * dx));
        put(cx - 2, cy + 2, Shade(kind == TerrainKind::Sand ? SandRamp : DirtRamp, 0.2));
        break;
      case TerrainKind::Water:
        if (i % 2 == 0) {
          // An ellipse with half-axes 4 and 3, as 16 * 9 and 9 * 16 both just reach 144. The
          // pixels right of the centre are left out as a notch.
          for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
              if (dx * dx * 9 + dy * dy * 16 <= 144 && !(dx > 0 && dy == 0)) put(cx + dx, cy + dy, Shade(Leaf, 0.55 + 0.05 * dx - 0.06 * dy));
        }
        break;
      case TerrainKind::Stone:
        // 7 leaves 1 when divided by 3, so the row offset cycles through -1, 0 and 1 as s grows
        // and the crack looks jagged.
        for (int s = 0; s < 6; ++s) put(cx + s, cy + ((s * 7 + i) % 3) - 1, Shade(StoneRamp, 0.15));
        break;
      case TerrainKind::Snow:
        // The offset is 0 up to 3 pixels from the centre, 1 at 4 and 2 at 5, so the ends droop.
        for (int dx = -5; dx <= 5; ++dx) put(cx + dx, cy + (dx * dx) / 12, Shade(SnowRamp, 0.55));
        break;
    }
  }
}

// --- edge shapes ------------------------------------------------------------------------------

// Where a piece holds its own terrain: a field positive inside, negative outside, in pixels.
enum class Shape : std::uint8_t {
  Full, North, South, West, East,     // edges: the terrain lies south, north, east, west of the line
  CornerNW, CornerNE, CornerSW, CornerSE,  // outer corners: terrain in the opposite quadrant
  OpenNW, OpenNE, OpenSW, OpenSE      // inner corners: terrain everywhere but that corner
};

// A minimum whose crease is rounded over a band of width k, which must be above 0. Where a and b
// differ by k or more it is the plain minimum; where they are equal it is k / 4 lower. Two edges
// at 0 with k = 14 give -3.5, which cuts the corner back.
double SmoothMin(double a, double b, double k) {
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k * 0.25;
}

// The mirror of SmoothMin: equal inputs come out k / 4 higher, which fills an inner corner in.
double SmoothMax(double a, double b, double k) { return -SmoothMin(-a, -b, k); }

// The boundaries are the tile's middle lines, wobbling with the tile's period, so that every
// piece meets its neighbours at the same points. Inner corners are cut along a diagonal that
// stays clear of the tile's edges, where the straight boundaries take over.
double ShapeField(Shape shape, int x, int y, Period p, double cornerRound) {
  const double px = x + 0.5;
  const double py = y + 0.5;
  // Scales the wobble with the tile: 1 for a width of 96, 0.5 for 48.
  const double amplitude = p.x / 96.0;
  // Whole waves per tile, so the boundary leaves one side at the height where it enters the next
  // tile. The offset follows x because it moves the horizontal line; wobbleY does the same for the
  // vertical one.
  const double wobbleX =
      amplitude * (2.2 * std::sin(2 * Pi * 2 * px / p.x) + 1.2 * std::sin(2 * Pi * 5 * px / p.x + 1.0));
  const double wobbleY =
      amplitude * (2.2 * std::sin(2 * Pi * 2 * py / p.y + 0.5) + 1.0 * std::sin(2 * Pi * 3 * py / p.y + 2.0));
  const double rough = 2.4 * (Fbm(x, y, p.x, p.y, 901) - 0.5);
  const double south = py - p.y / 2.0 - wobbleX + rough;  // > 0: south of the middle line
  // Opposite edges are exact negatives, so a North and a South piece divide the tile along one and
  // the same line.
  const double north = -south;
  const double east = px - p.x / 2.0 - wobbleY + rough;
  const double west = -east;
  // The straight lines stray from the middle by less than 3.4 * amplitude + 1.2, and the margin is
  // larger. The diagonal therefore reaches the tile's edge beyond the spot where the straight
  // boundary crosses it.
  const double margin = 5.0 * amplitude + 1.5;
  const double halfW = p.x / 2.0 + margin, halfH = p.y / 2.0 + margin;
  // Turns the line equation into a distance in pixels, like the other fields, so that rims keep
  // their width along the diagonal. On a big tile halfW is 54.5, halfH 38.5 and scale about 31.4.
  const double scale = halfW * halfH / std::sqrt(halfW * halfW + halfH * halfH);
  const auto diagonal = [&](double fromLeft, double fromTop) {
    return (fromLeft / halfW + fromTop / halfH - 1) * scale + rough;
  };
  // The union of three areas: the half beyond each middle line and the far side of the diagonal.
  const auto open = [&](double a, double b, double cut) { return SmoothMax(SmoothMax(a, b, 3.0), cut, 5.0); };
  switch (shape) {
    // Far above the rim limits, so full pieces get no rim and no foam.
    case Shape::Full: return 1e9;
    case Shape::North: return south;
    case Shape::South: return north;
    case Shape::West: return east;
    case Shape::East: return west;
    case Shape::CornerNW: return SmoothMin(south, east, cornerRound);
    case Shape::CornerNE: return SmoothMin(south, west, cornerRound);
    case Shape::CornerSW: return SmoothMin(north, east, cornerRound);
    case Shape::CornerSE: return SmoothMin(north, west, cornerRound);
    case Shape::OpenNW: return open(south, east, diagonal(px, py));
    case Shape::OpenNE: return open(south, west, diagonal(p.x - px, py));
    case Shape::OpenSW: return open(north, east, diagonal(px, p.y - py));
    case Shape::OpenSE: return open(north, west, diagonal(p.x - px, p.y - py));
  }
  return 0;
}

// The role of each of the 50 pieces of a big-tile set.
Shape BigPieceShape(int piece) {
  // Pieces of one set that share a shape, such as 15 and 16, come out as the same image, since
  // only numbers up to 4 go through AddDetails.
  switch (piece) {
    case 5: return Shape::CornerNW;
    case 6: return Shape::CornerNE;
    case 7: return Shape::CornerSW;
    case 8: return Shape::CornerSE;
    case 10: return Shape::OpenNW;
    case 11: return Shape::OpenNE;
    case 12: return Shape::OpenSW;
    case 13: return Shape::OpenSE;
    case 15: case 16: return Shape::North;
    case 17: case 18: return Shape::South;
    case 20: case 22: return Shape::West;
    case 21: case 23: return Shape::East;
    default: return Shape::Full;
  }
}

// The role of each small-tile group.
Shape SmallGroupShape(int group) {
  // The group indexes the table directly and must be 0 to 13; DemoSmallTiles tops out at (59 - 8)
  // / 4 + 1 = 13.
  static constexpr Shape Shapes[14] = {Shape::Full,     Shape::North,    Shape::CornerNE, Shape::East,   Shape::CornerSE,
                                       Shape::South,    Shape::CornerSW, Shape::West,     Shape::CornerNW, Shape::OpenSW,
                                       Shape::OpenNW,   Shape::OpenNE,   Shape::OpenSE,   Shape::Full};
  return Shapes[group];
}

// --- big tiles ---------------------------------------------------------------------------------

constexpr int BigWidth = 96;
constexpr int BigHeight = 64;
constexpr TerrainKind BigSets[DemoBigTileSetCount] = {TerrainKind::Grass, TerrainKind::Sand,  TerrainKind::Water,
                                                      TerrainKind::Stone, TerrainKind::Dirt, TerrainKind::Snow};

// The pieces of one size: their textures by kind and their shapes' fields, each made once.
struct PieceTables {
  PieceTables(int width, int height) : Textures(width, height), Shapes(width, height) {}
  TileTable<Tone> Textures;
  TileTable<double> Shapes;

  // Period and rounding are not part of the key, so one PieceTables must serve one tile size and
  // one cornerRound. BigPiece passes 14 and SmallPiece 8, each with tables of its own.
  const std::vector<double>& Field(Shape shape, Period period, double cornerRound) {
    return Shapes.Of(static_cast<int>(shape),
                     [&](int x, int y) { return ShapeField(shape, x, y, period, cornerRound); });
  }
};

// Mixes two textures pixel by pixel: the sign of the field picks inside or outside, and its
// distance from 0 picks the rim.
LibraryImage BigPiece(TerrainKind kind, int piece, PieceTables& tables) {
  const Period period{BigWidth, BigHeight};
  // Water lies in a beach; grass edges onto dirt; everything else onto grass.
  const TerrainKind outside = kind == TerrainKind::Grass   ? TerrainKind::Dirt
                              : kind == TerrainKind::Water ? TerrainKind::Sand
                                                           : TerrainKind::Grass;
  const auto terrain = [&](TerrainKind k) -> const std::vector<Tone>& {
    return tables.Textures.Of(static_cast<int>(k), [&](int x, int y) { return TerrainTone(k, x, y, period); });
  };
  const std::vector<Tone>& insideTones = terrain(kind);
  const std::vector<Tone>& outsideTones = terrain(outside);
  const std::vector<double>& field = tables.Field(BigPieceShape(piece), period, 14.0);
  LibraryImage image{BigWidth, BigHeight, std::vector<Pixel>(BigWidth * BigHeight)};
  for (int y = 0; y < BigHeight; ++y) {
    for (int x = 0; x < BigWidth; ++x) {
      const auto at = static_cast<std::size_t>(y * BigWidth + x);
      const double f = field[at];
      Tone tone = f > 0 ? insideTones[at] : outsideTones[at];
      if (kind == TerrainKind::Water) {
        // Foam takes 2.5 pixels on the water side. The wet sand runs 4 pixels out, from 0.42 at
        // the waterline down to 0.26.
        if (f > 0 && f < 2.5) tone = {WaterRamp, 0.85};  // foam
        else if (f <= 0 && f > -4) tone = {SandRamp, 0.42 + 0.04 * f};  // wet sand
      } else if (f > 0 && f < 2.0) {
        // 0.22 is a little over three shades; the 0.12 taken off outside is just under two and
        // reads as a soft shadow.
        tone.t -= 0.22;  // a darker rim holds the shape
      } else if (f <= 0 && f > -2.0) {
        tone.t -= 0.12;
      }
      image.Pixels[at] = Shade(tone.ramp, tone.t);
    }
  }
  // These are full pieces, so no mark can fall across a boundary. The piece number serves as the
  // variant.
  if (piece <= 4) AddDetails(image.Pixels, BigWidth, BigHeight, kind, piece);
  return image;
}

// A flat, quiet tile for the cells that do not start a big tile.
LibraryImage NeutralTile() {
  LibraryImage image{BigWidth, BigHeight, std::vector<Pixel>(BigWidth * BigHeight)};
  // Brightness stays between 0.395 and 0.445, so only steps 6 and 7 of the ramp appear, as a faint
  // grain.
  for (int y = 0; y < BigHeight; ++y)
    for (int x = 0; x < BigWidth; ++x)
      image.Pixels[static_cast<std::size_t>(y * BigWidth + x)] = Shade(Moss, 0.42 + 0.05 * (Hash01(x, y, 99) - 0.5));
  return image;
}

// --- small tiles ------------------------------------------------------------------------------

constexpr int SmallWidth = 48;
constexpr int SmallHeight = 32;

enum class Patch : std::uint8_t { Path, FlowerBed, Gravel, Moss };
constexpr Patch SmallSets[DemoSmallTileSetCount] = {Patch::Path, Patch::FlowerBed, Patch::Gravel, Patch::Moss};

// Works like TerrainTone, but the variant moves some of the seeds: the broad noise stays, and only
// pebbles, blossoms or stones change place. Moss does not use the variant.
Tone PatchTone(Patch patch, int x, int y, Period p, int variant) {
  const double n = Fbm(x, y, p.x, p.y, 500 + static_cast<int>(patch) * 13);
  const double grain = Hash01(x, y, 600 + static_cast<int>(patch)) - 0.5;
  switch (patch) {
    case Patch::Path: {
      double t = 0.55 + 0.3 * (n - 0.5) + 0.1 * grain;
      if (Hash01(x / 2, y / 2, 601 + variant) > 0.95) t -= 0.2;
      return {DirtRamp, t};
    }
    case Patch::FlowerBed: {
      // Blossoms in clumps over dark leaves.
      const double pick = Hash01(x / 2, y / 2, 610 + variant);
      const double clump = Fbm(x, y, p.x, p.y, 615 + variant);
      // A blossom needs both a clump and a high hash for its 2 x 2 block. Blocks whose coordinate
      // sum divides by 3 are Yellow, the others Pink.
      if (clump > 0.5 && pick > 0.8) return {(x / 2 + y / 2) % 3 ? Pink : Yellow, 0.75 + 0.3 * grain};
      // Pale flowers keep to where clumps are thinnest, so the two sorts stay apart.
      if (clump < 0.4 && pick > 0.93) return {Plaster, 0.95};
      return {Leaf, 0.45 + 0.35 * (n - 0.5) + 0.1 * grain};
    }
    case Patch::Gravel: {
      const double stone = Hash01(x / 2, y / 2, 620 + variant);
      return {StoneRamp, 0.5 + 0.35 * (stone - 0.5) + 0.15 * (n - 0.5) + 0.08 * grain};
    }
    case Patch::Moss:
      return {Moss, 0.5 + 0.4 * (n - 0.5) + 0.12 * grain};
  }
  return {Grey, 0.5};
}

LibraryImage SmallPiece(Patch patch, int group, int variant, PieceTables& tables) {
  const Period period{SmallWidth, SmallHeight};
  // Variants stay below 8.
  const std::vector<Tone>& tones = tables.Textures.Of(static_cast<int>(patch) * 8 + variant, [&](int x, int y) {
    return PatchTone(patch, x, y, period, variant);
  });
  const std::vector<double>& field = tables.Field(SmallGroupShape(group), period, 8.0);
  LibraryImage image{SmallWidth, SmallHeight, std::vector<Pixel>(SmallWidth * SmallHeight, 0)};
  for (int y = 0; y < SmallHeight; ++y) {
    for (int x = 0; x < SmallWidth; ++x) {
      const auto at = static_cast<std::size_t>(y * SmallWidth + x);
      const double f = field[at];
      if (f <= 0) continue;  // black: the map shows through
      Tone tone = tones[at];
      // The rim lies on the inner side only, as nothing is drawn outside the field.
      if (f < 1.6) tone.t -= 0.25;
      image.Pixels[at] = Shade(tone.ramp, tone.t);
    }
  }
  return image;
}

// Marker images drawn over cells by the view: clear light, extra, front mark.
LibraryImage Marker(int which) {
  // Starts fully transparent, so the cell shows around the mark. Numbers other than 0 and 1 give
  // the frame.
  LibraryImage image{SmallWidth, SmallHeight, std::vector<Pixel>(SmallWidth * SmallHeight, 0)};
  const auto put = [&](int x, int y, Pixel value) {
    if (x >= 0 && y >= 0 && x < SmallWidth && y < SmallHeight) image.Pixels[static_cast<std::size_t>(y * SmallWidth + x)] = value;
  };
  if (which == 0) {  // a sun: light
    for (int y = 0; y < SmallHeight; ++y)
      for (int x = 0; x < SmallWidth; ++x) {
        const double dx = x - 23.5, dy = y - 15.5;
        // A disc of radius 6 fades outward, then rays reach to 11. Adding Pi makes the angle run
        // from 0 to 2 Pi, and its remainder by Pi / 4 is small in eight directions, which gives
        // eight rays.
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < 6) put(x, y, Shade(Flame, 1.0 - d / 10));
        else if (d < 11 && std::fmod(std::atan2(dy, dx) + Pi, Pi / 4) < 0.22) put(x, y, Shade(Yellow, 0.9));
      }
  } else if (which == 1) {  // a cross: extra
    // w makes each arm three pixels wide. The slope of 2 / 3 follows the 48 x 32 tile, so i = 9
    // lies 9 across and 6 down; i * 2 comes first because 2 / 3 alone is 0 in integers.
    for (int i = -9; i <= 9; ++i)
      for (int w = -1; w <= 1; ++w) {
        put(24 + i + w, 16 + i * 2 / 3, Shade(RoofRed, 0.8));
        put(24 + i + w, 16 - i * 2 / 3, Shade(RoofRed, 0.8));
      }
  } else {  // a hatched frame: front mark
    for (int x = 2; x < SmallWidth - 2; ++x) {
      put(x, 2, Shade(Slate, 0.95));
      put(x, SmallHeight - 3, Shade(Slate, 0.95));
    }
    for (int y = 2; y < SmallHeight - 2; ++y) {
      put(2, y, Shade(Slate, 0.95));
      put(SmallWidth - 3, y, Shade(Slate, 0.95));
    }
    // Diagonal strokes 8 pixels apart, with one clear pixel between them and the frame.
    for (int y = 4; y < SmallHeight - 4; ++y)
      for (int x = 4; x < SmallWidth - 4; ++x)
        if ((x + y) % 8 == 0) put(x, y, Shade(Slate, 0.75));
  }
  return image;
}

// --- objects ----------------------------------------------------------------------------------

// An 8-bit drawing board; 0 is transparent.
class Board {
 public:
  Board(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 0) {}

  // Drawing past the border is allowed and dropped, so shapes need no clipping of their own.
  void Put(int x, int y, Pixel value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y * width_ + x)] = value;
  }
  // Outside counts as transparent, so Outline also darkens drawn pixels that touch the border.
  Pixel At(int x, int y) const {
    return (x >= 0 && y >= 0 && x < width_ && y < height_) ? pixels_[static_cast<std::size_t>(y * width_ + x)] : 0;
  }

  // Fills where `inside` holds, shaded by `tone` (given the pixel and its position).
  void Paint(const std::function<bool(double, double)>& inside, const std::function<Tone(double, double)>& tone) {
    // Tests pixel centres, so a Rect from 8 to 32 fills columns 8 to 31. Later calls paint over
    // earlier ones, which makes the order of the parts matter.
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        if (inside(px, py)) {
          const Tone t = tone(px, py);
          Put(x, y, Shade(t.ramp, t.t));
        }
      }
  }

  // A ball lit from the upper left.
  void Ball(double cx, double cy, double rx, double ry, int ramp, double base, int seed) {
    // rx and ry are the half-axes of an ellipse and must not be 0.
    Paint([&](double x, double y) { return Sq((x - cx) / rx) + Sq((y - cy) / ry) <= 1; },
          [&](double x, double y) {
            const double lx = (x - cx) / rx, ly = (y - cy) / ry;
            // The root is the height of a dome over the ellipse. At (-0.5, -0.5) light is about
            // 0.94 and adds 0.28; at (0.5, 0.5) it is about -0.31 and takes 0.09 off. The max
            // keeps rounding at the rim from giving the root a negative value.
            const double light = -0.55 * lx - 0.7 * ly + 0.45 * std::sqrt(std::max(0.0, 1 - lx * lx - ly * ly));
            const double leaf = Hash01(static_cast<int>(x / 3), static_cast<int>(y / 3), seed) - 0.5;
            return Tone{ramp, base + 0.3 * light + 0.18 * leaf};
          });
  }

  void Rect(double x0, double y0, double x1, double y1, const std::function<Tone(double, double)>& tone) {
    Paint([&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, tone);
  }

  // A dark edge around everything drawn, inside its own pixels, for a crisp silhouette.
  void Outline(int ramp) {
    std::vector<Pixel> copy = pixels_;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // Only drawn pixels with a transparent neighbour above, below or beside them are
        // recoloured, so the silhouette does not grow.
        if (!At(x, y)) continue;
        if (!At(x - 1, y) || !At(x + 1, y) || !At(x, y - 1) || !At(x, y + 1))
          copy[static_cast<std::size_t>(y * width_ + x)] = Shade(ramp, 0.05);
      }
    pixels_ = std::move(copy);
  }

  LibraryImage Image() const { return {width_, height_, pixels_}; }

  static double Sq(double v) { return v * v; }

 private:
  int width_;
  int height_;
  std::vector<Pixel> pixels_;
};

// Four rows share one hash, so the grain runs upright.
Tone BarkTone(double x, double y) { return {Bark, 0.35 + 0.2 * Hash01(static_cast<int>(x), static_cast<int>(y / 4), 7)}; }

LibraryImage RoundTree(int width, int height, int seed) {
  Board b(width, height);
  const double trunkW = width * 0.14;
  const double cx = width / 2.0;
  // The trunk goes first and the crown covers its top: at height 128 the trunk starts at row 64
  // and the main ball reaches down to 97. A lighter ball at the upper left and a darker one at the
  // lower right break up the round form.
  b.Rect(cx - trunkW / 2, height * 0.5, cx + trunkW / 2, height - 1, BarkTone);
  b.Ball(cx, height * 0.4, width * 0.46, height * 0.36, Leaf, 0.45, seed);
  b.Ball(cx - width * 0.18, height * 0.32, width * 0.26, height * 0.2, Leaf, 0.55, seed + 1);
  b.Ball(cx + width * 0.2, height * 0.46, width * 0.24, height * 0.18, Leaf, 0.42, seed + 2);
  b.Outline(Leaf);
  return b.Image();
}

LibraryImage PineTree(int width, int height, bool snowy, int seed) {
  Board b(width, height);
  const double cx = width / 2.0;
  b.Rect(cx - 3, height * 0.8, cx + 3, height - 1, BarkTone);
  const int tiers = 4;
  for (int i = 0; i < tiers; ++i) {
    // Each tier is wider than the last and starts above its foot. At height 128 the first spans
    // 2.6 to 38.4 and the second 26.9 to 60.2, so the second's tip lies over the first.
    const double top = height * (0.02 + 0.19 * i);
    const double bottom = height * (0.3 + 0.17 * i);
    const double half = width * (0.22 + 0.09 * i);
    b.Paint([&](double x, double y) { return y >= top && y < bottom && std::abs(x - cx) <= half * (y - top) / (bottom - top); },
            [&](double x, double y) {
              const double side = (cx - x) / half;
              const double needles = Hash01(static_cast<int>(x / 2), static_cast<int>(y / 2), seed + i) - 0.5;
              // Snow covers the top 27.5 to 42.5 percent of a tier; the needle hash makes its
              // lower limit ragged.
              const bool snow = snowy && (y - top) < (bottom - top) * (0.35 + 0.15 * needles);
              return snow ? Tone{SnowRamp, 0.85 + 0.15 * side} : Tone{Leaf, 0.3 + 0.2 * side + 0.15 * needles};
            });
  }
  b.Outline(Leaf);
  return b.Image();
}

LibraryImage Bush(int width, int height, bool flowering, int seed) {
  Board b(width, height);
  b.Ball(width * 0.35, height * 0.6, width * 0.3, height * 0.38, Leaf, 0.45, seed);
  b.Ball(width * 0.65, height * 0.58, width * 0.32, height * 0.4, Leaf, 0.5, seed + 1);
  b.Outline(Leaf);
  // Comes after Outline, so blossoms on the rim keep their colour and get no edge.
  if (flowering)
    for (int i = 0; i < 9; ++i) {
      const int x = static_cast<int>(width * (0.15 + 0.7 * Hash01(i, 1, seed)));
      const int y = static_cast<int>(height * (0.3 + 0.5 * Hash01(i, 2, seed)));
      // Spots that miss the bush are skipped, so fewer than nine blossoms may show. Only the left
      // pixel of the pair is tested.
      if (b.At(x, y)) {
        b.Put(x, y, Shade(Pink, 0.85));
        b.Put(x + 1, y, Shade(Pink, 0.65));
      }
    }
  return b.Image();
}

LibraryImage Flowers() {
  Board b(32, 24);
  for (int i = 0; i < 7; ++i) {
    // Stems stand at columns 4 to 27 and start at rows 6 to 13, so the petals fit the 32 x 24
    // board uncut.
    const int x = 4 + static_cast<int>(24 * Hash01(i, 3, 70));
    const int top = 6 + static_cast<int>(8 * Hash01(i, 4, 70));
    for (int y = top; y < 23; ++y) b.Put(x, y, Shade(Leaf, 0.5));
    const int ramp = i % 2 ? Yellow : Pink;
    b.Put(x - 1, top, Shade(ramp, 0.8));
    b.Put(x + 1, top, Shade(ramp, 0.8));
    b.Put(x, top - 1, Shade(ramp, 0.95));
    b.Put(x, top + 1, Shade(ramp, 0.6));
    b.Put(x, top, Shade(Yellow, 0.5));
  }
  return b.Image();
}

LibraryImage Reeds() {
  Board b(40, 40);
  for (int i = 0; i < 11; ++i) {
    const double x0 = 4 + 32 * Hash01(i, 5, 80);
    const double lean = (Hash01(i, 6, 80) - 0.5) * 10;
    const int top = 4 + static_cast<int>(14 * Hash01(i, 7, 80));
    for (int y = top; y < 40; ++y) {
      // The shift grows with the height above the foot: it is near 0 at row 39 and 0.9 of `lean`
      // at row 4, so a reed tilts from its root.
      const double x = x0 + lean * (40.0 - y) / 40.0;
      b.Put(static_cast<int>(x), y, Shade(Moss, 0.45 + 0.3 * (40.0 - y) / 40.0));
    }
    // Each third reed gets a brown head over its first six rows, along the same slanted line.
    if (i % 3 == 0)
      for (int y = top; y < top + 6; ++y) b.Put(static_cast<int>(x0 + lean * (40.0 - y) / 40.0), y, Shade(Bark, 0.3));
  }
  return b.Image();
}

LibraryImage Stump() {
  Board b(40, 24);
  // The side darkens from about 0.55 at the left to 0.25 at the right. The flat ball drawn next
  // covers its top edge as the cut face.
  b.Rect(8, 8, 32, 22, [](double x, double) { return Tone{Bark, 0.25 + 0.3 * (32 - x) / 24}; });
  b.Ball(20, 8, 12, 5, Bark, 0.65, 9);
  b.Outline(Bark);
  return b.Image();
}

LibraryImage Rock(int width, int height, int seed) {
  Board b(width, height);
  const double cx = width / 2.0, cy = height * 0.58;
  b.Paint(
      [&](double x, double y) {
        const double angle = std::atan2(y - cy, x - cx);
        // Whole multiples of the angle close the outline where atan2 jumps from Pi to -Pi. The
        // radius stays within 0.8 and 1.2 of the ellipse, and the seed shifts the bumps. It is
        // squared below because the ellipse sum is a squared distance.
        const double r = 1 + 0.12 * std::sin(3 * angle + seed) + 0.08 * std::sin(5 * angle + 2 * seed);
        return Board::Sq((x - cx) / (width * 0.47)) + Board::Sq((y - cy) / (height * 0.42)) <= r * r;
      },
      [&](double x, double y) {
        const double lx = (x - cx) / width, ly = (y - cy) / height;
        // Blocks of 6 x 5 pixels share a hash and look like flat faces.
        const double facet = Hash01(static_cast<int>(x / 6), static_cast<int>(y / 5), seed) - 0.5;
        return Tone{StoneRamp, 0.5 - 0.9 * lx - 1.1 * ly + 0.15 * facet};
      });
  b.Outline(StoneRamp);
  return b.Image();
}

// Bricks of 16 x 8, odd rows moved by half a brick, laid out in board coordinates so that separate
// rectangles line up. At (20, 12) the row is 1 and shifted is 28: brick 1, 12 pixels in.
Tone BrickTone(double x, double y) {
  const int row = static_cast<int>(y) / 8;
  const int shifted = static_cast<int>(x) + (row % 2) * 8;
  if (static_cast<int>(y) % 8 == 0 || shifted % 16 == 0) return {StoneRamp, 0.2};
  // The y term darkens toward the foot, by 0.4 at y = 100; on a tall board the sum drops below 0
  // and Shade holds the darkest step.
  return {StoneRamp, 0.5 + 0.2 * Hash01(shifted / 16, row, 17) - 0.004 * y};
}

LibraryImage Wall(int height, bool pillar) {
  Board b(48, height);
  if (pillar) {
    // The cap painted next covers the first rows of brick and stands out 4 pixels on each side.
    b.Rect(10, 4, 38, height, BrickTone);
    b.Rect(6, 0, 42, 8, [](double x, double) { return Tone{StoneRamp, 0.75 - 0.01 * x}; });
  } else {
    b.Rect(0, 12, 48, height, BrickTone);
    b.Rect(0, 6, 48, 12, [](double, double y) { return Tone{StoneRamp, 0.85 - 0.03 * y}; });
  }
  b.Outline(StoneRamp);
  return b.Image();
}

LibraryImage Fence(bool postOnly) {
  Board b(postOnly ? 16 : 48, 40);
  const auto wood = [](double x, double y) { return Tone{Bark, 0.55 + 0.2 * Hash01(static_cast<int>(x / 3), static_cast<int>(y), 3)}; };
  if (postOnly) {
    b.Rect(5, 4, 11, 40, wood);
  } else {
    // Posts first, then the rails across them.
    for (double px : {2.0, 22.0, 42.0}) b.Rect(px, 6, px + 5, 40, wood);
    b.Rect(0, 12, 48, 16, wood);
    b.Rect(0, 26, 48, 30, wood);
  }
  b.Outline(Bark);
  return b.Image();
}

LibraryImage Well() {
  Board b(48, 56);
  b.Rect(8, 30, 40, 54, BrickTone);
  // The flat ball covers the wall's top edge as the water surface; the posts come next so that
  // they stand in front of it.
  b.Ball(24, 30, 16, 5, WaterRamp, 0.3, 4);
  b.Rect(10, 8, 13, 32, BarkTone);
  b.Rect(35, 8, 38, 32, BarkTone);
  b.Paint([](double x, double y) { return y >= 0 && y < 10 && std::abs(x - 24) < 20 - y; },
          [](double x, double) { return Tone{RoofRed, 0.6 - 0.01 * x}; });
  b.Outline(StoneRamp);
  return b.Image();
}

LibraryImage Barrels() {
  Board b(40, 40);
  // Half a sine wave across the width lifts the brightness from 0.35 at the sides to 0.75 in the
  // middle, which makes the barrel look round.
  b.Rect(2, 16, 22, 38, [](double x, double y) {
    const bool hoop = static_cast<int>(y) % 8 == 0;
    return Tone{hoop ? Grey : Bark, hoop ? 0.3 : 0.35 + 0.4 * std::sin((x - 2) / 20 * Pi)};
  });
  // Drawn second, so the crate covers the barrel's last two columns and stands in front.
  b.Rect(20, 8, 38, 38, [](double x, double y) {
    const bool plank = static_cast<int>(y) % 10 == 0 || static_cast<int>(x) % 9 == 0;
    return Tone{Bark, plank ? 0.3 : 0.7};
  });
  b.Outline(Bark);
  return b.Image();
}

LibraryImage Lamp() {
  Board b(16, 80);
  b.Rect(6, 16, 10, 80, [](double x, double) { return Tone{Grey, 0.2 + 0.05 * x}; });
  // The globe spans rows 2 to 18 and hides the top of the post at 16.
  b.Ball(8, 10, 7, 8, Flame, 0.75, 2);
  b.Rect(3, 1, 13, 4, [](double, double) { return Tone{Grey, 0.3}; });
  b.Outline(Grey);
  return b.Image();
}

// A house: plaster walls with windows and a door, a roof with shingles.
LibraryImage House(int width, int height, int roofRamp, int storeys) {
  Board b(width, height);
  const double wallTop = height * (storeys > 1 ? 0.42 : 0.5);
  b.Rect(4, wallTop, width - 4, height, [&](double x, double y) {
    const bool beam = static_cast<int>(x - 4) % 48 < 3 || static_cast<int>(y - wallTop) < 3;
    return beam ? BarkTone(x, y) : Tone{Plaster, 0.7 + 0.1 * (Hash01(static_cast<int>(x), static_cast<int>(y), 5) - 0.5) - 0.002 * x};
  });
  // The roof reaches 6 pixels below the wall's top, so the two overlap and no gap shows.
  const double roofBase = wallTop + 6;
  b.Paint([&](double x, double y) {
    // Adding 4 to both parts of the fraction gives the ridge some width. On the 144 x 150 house
    // roofBase is 81, so the first row is 72 * 4.5 / 85, about 3.8 pixels, to each side, and the
    // eaves reach nearly the full 72.
    const double half = width / 2.0;
    return y < roofBase && y >= 0 && std::abs(x - half) <= half * (y + 4) / (roofBase + 4);
  }, [&](double x, double y) {
    // Courses are 6 rows high with joints every 10 pixels, moved by 5 on odd courses.
    const bool shingle = static_cast<int>(y) % 6 == 0 || (static_cast<int>(x + (static_cast<int>(y) / 6 % 2) * 5) % 10 == 0);
    const double side = x < width / 2.0 ? 0.12 : -0.1;
    return Tone{roofRamp, (shingle ? 0.3 : 0.55) + side + 0.08 * (Hash01(static_cast<int>(x / 5), static_cast<int>(y / 6), 8) - 0.5)};
  });
  // Windows and a door on the ground floor, windows above.
  const double floorHeight = (height - wallTop) / storeys;
  // Floors count from the top, so storeys - 1 is the ground floor.
  for (int s = 0; s < storeys; ++s) {
    const double top = wallTop + s * floorHeight + 10;
    // A width of 144 gives windows at 16, 56 and 96; the next, at 136, fails because 154 is not
    // below 136.
    for (double wx = 16; wx + 18 < width - 8; wx += 40) {
      // The door takes this window's place, so 56 must match the left side of the door's Rect
      // below.
      const bool doorHere = s == storeys - 1 && static_cast<int>(wx) == 56;
      if (doorHere) continue;
      b.Rect(wx, top, wx + 16, top + 16, [&](double x, double y) {
        const bool frame = x < wx + 2 || x >= wx + 14 || y < top + 2 || y >= top + 14 || std::abs(x - wx - 8) < 1;
        return frame ? Tone{Bark, 0.3} : Tone{WaterRamp, 0.75 - 0.03 * (y - top)};
      });
    }
  }
  b.Rect(56, height - 30, 76, height, [](double x, double y) {
    return Tone{Bark, (static_cast<int>(x) % 5 == 0) ? 0.25 : 0.5 - 0.003 * y};
  });
  b.Outline(Bark);
  return b.Image();
}

LibraryImage Tower() {
  Board b(96, 240);
  b.Rect(12, 60, 84, 240, [](double x, double y) {
    Tone t = BrickTone(x, y);
    // Adds from -0.15 at the sides to 0.10 in the middle, so the flat brickwork looks round.
    t.t += 0.25 * std::sin((x - 12) / 72 * Pi) - 0.15;
    return t;
  });
  // Gaps are 6 pixels wide and the stones between them 8. Paint can't write a transparent pixel,
  // so the gaps are marked with Grey 0.0, which Shade turns into index 1.
  b.Rect(6, 48, 90, 64, [](double x, double y) {
    const bool gap = static_cast<int>(x - 6) % 14 < 6 && y < 56;
    return gap ? Tone{Grey, 0.0} : Tone{StoneRamp, 0.7 - 0.004 * x};
  });
  // The roof reaches down to row 52 and paints over the upper rows of gaps in its way. Those
  // pixels are Slate then, no longer match the mark and stay drawn.
  b.Paint([](double x, double y) { return y < 52 && std::abs(x - 48) <= 44 * y / 52; },
          [](double x, double y) { return Tone{Slate, 0.55 + (x < 48 ? 0.12 : -0.1) - (static_cast<int>(y) % 7 == 0 ? 0.2 : 0)}; });
  for (double wy : {100.0, 150.0})
    b.Rect(42, wy, 54, wy + 20, [](double, double) { return Tone{Flame, 0.7}; });
  b.Rect(36, 204, 60, 240, [](double, double y) { return Tone{Bark, 0.4 - 0.001 * y}; });
  // Knock out the gaps of the battlement: those pixels were drawn with grey 0, keep them clear.
  for (int y = 48; y < 56; ++y)
    for (int x = 6; x < 90; ++x)
      if ((x - 6) % 14 < 6 && b.At(x, y) == Shade(Grey, 0.0)) b.Put(x, y, 0);
  // Has to follow the clearing: until then the gaps are opaque and get no edge, and an edge drawn
  // on a marked pixel would hide it from the test.
  b.Outline(StoneRamp);
  return b.Image();
}

LibraryImage Door(bool open) {
  Board b(48, 64);
  b.Rect(6, 4, 42, 64, [](double x, double y) { return BrickTone(x, y); });
  b.Rect(12, 12, 36, 64, [&](double x, double y) {
    if (open) return Tone{Grey, 0.08 + 0.002 * y};
    // The hash takes only the plank's number, so a plank has one shade from top to bottom.
    return Tone{Bark, (static_cast<int>(x) % 6 == 0) ? 0.3 : 0.55 + 0.1 * Hash01(static_cast<int>(x / 6), 0, 4)};
  });
  if (open) b.Rect(8, 12, 13, 64, [](double, double) { return Tone{Bark, 0.4}; });
  else b.Put(31, 40, Shade(Yellow, 0.9));
  b.Outline(StoneRamp);
  return b.Image();
}

LibraryImage Stall() {
  Board b(96, 80);
  b.Rect(8, 34, 12, 80, BarkTone);
  b.Rect(84, 34, 88, 80, BarkTone);
  b.Rect(4, 56, 92, 70, [](double x, double y) { return Tone{Bark, 0.6 - 0.01 * (y - 56) + 0.002 * x}; });
  // Centres at row 52 with a radius of 4 rest the goods on the counter, whose top is row 56.
  for (int i = 0; i < 8; ++i) b.Ball(14 + i * 10, 52, 4, 4, i % 2 ? Flame : RoofRed, 0.6, i);
  // The awning is inset by 8.6 pixels at its top and 2 at its foot, and covers the upper ends of
  // the posts.
  b.Paint([](double x, double y) { return y >= 14 && y < 36 && x >= 2 + (36 - y) * 0.3 && x < 94 - (36 - y) * 0.3; },
          [](double x, double y) {
            const bool stripe = static_cast<int>(x) / 10 % 2 == 0;
            return Tone{stripe ? RoofRed : Plaster, 0.8 - 0.01 * (y - 14)};
          });
  b.Outline(Bark);
  return b.Image();
}

LibraryImage Gate() {
  Board b(96, 96);
  b.Rect(0, 16, 20, 96, BrickTone);
  b.Rect(76, 16, 96, 96, BrickTone);
  // A band of brick minus an ellipse around (48, 44). Its half-axis of 28 reaches from 20 to 76,
  // the inner sides of the pillars, so the arch rises from them.
  b.Paint([](double x, double y) { return y >= 16 && y < 40 && x >= 0 && x < 96 && !(Board::Sq((x - 48) / 28) + Board::Sq((y - 44) / 22) < 1); },
          BrickTone);
  b.Rect(0, 8, 96, 16, [](double x, double) { return Tone{StoneRamp, 0.75 - 0.003 * x}; });
  b.Outline(StoneRamp);
  return b.Image();
}

}  // namespace

// Builds the 256 colours in the ramp * 16 + step order that Shade uses, so the two must change
// together.
LibraryPalette DemoPalette() {
  LibraryPalette palette{};
  for (int ramp = 0; ramp < 16; ++ramp) {
    const Rgb dark = RampEnds[static_cast<std::size_t>(ramp)][0];
    const Rgb light = RampEnds[static_cast<std::size_t>(ramp)][1];
    for (int step = 0; step < 16; ++step) {
      const double t = step / 15.0;
      // Step 0 gives the dark end and step 15 the light end exactly; Grey's red at step 1 is 22 +
      // 216 / 15 = 36.4, so 36.
      const auto mix = [t](int a, int b) { return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)); };
      // Red goes in the highest of the three bytes. The ends lie within 0 to 255, so no channel
      // spills into the next.
      palette[static_cast<std::size_t>(ramp * 16 + step)] =
          (mix(dark.r, light.r) << 16) | (mix(dark.g, light.g) << 8) | mix(dark.b, light.b);
    }
  }
  // This overwrites Grey's darkest shade, which is why Shade answers 1 in its place.
  palette[0] = 0;  // the transparent colour
  return palette;
}

std::vector<LibraryImage> DemoBigTiles() {
  std::vector<LibraryImage> images;
  // One PieceTables for all the sets: Grass, for example, lies outside several kinds and is worked
  // out once.
  PieceTables tables(BigWidth, BigHeight);
  for (int set = 0; set < DemoBigTileSetCount; ++set)
    for (int piece = 0; piece < 50; ++piece) {
      // Image 99 is drawn over cells that do not start a big tile: keep it plain.
      images.push_back(set * BigTileSetSize + piece == 99 ? NeutralTile() : BigPiece(BigSets[set], piece, tables));
    }
  return images;
}

std::vector<LibraryImage> DemoSmallTiles() {
  std::vector<LibraryImage> images;
  PieceTables tables(SmallWidth, SmallHeight);
  for (int set = 0; set < DemoSmallTileSetCount; ++set)
    for (int k = 0; k < 60; ++k) {
      // Eight full pieces come first, then groups of four: k = 13 gives group 2, variant 1, and k
      // = 59 gives group 13, variant 3. The largest variant is 7, which fits SmallPiece's keys.
      const int group = k < 8 ? 0 : (k - 8) / 4 + 1;
      const int variant = k < 8 ? k : (k - 8) % 4;
      // The first set gives its images from MarkLight on to the markers, in the order Marker
      // numbers them.
      if (set == 0 && k >= MarkLight) images.push_back(Marker(k - MarkLight));
      else images.push_back(SmallPiece(SmallSets[set], group, variant, tables));
    }
  return images;
}

// For trees and bushes the size sets the form, as most measures are fractions of it, while the
// seed moves the leaf pattern, the snow's limit and the blossoms.
std::vector<LibraryImage> DemoNatureObjects() {
  return {RoundTree(96, 128, 1), RoundTree(72, 100, 2), PineTree(64, 128, false, 3), PineTree(64, 160, false, 4),
          Bush(48, 32, false, 5), Bush(48, 36, true, 6),  PineTree(64, 128, true, 7),   Flowers(),
          Reeds(),               Stump()};
}

// A rock's seed also shifts its bumps, so the three differ in outline as well as size.
std::vector<LibraryImage> DemoStoneObjects() {
  return {Rock(32, 20, 1), Rock(56, 36, 2), Rock(96, 64, 3), Wall(56, false), Wall(72, true),
          Fence(false),    Fence(true),     Well(),          Barrels(),       Lamp()};
}

// The door is made closed, then open, with the same board size and brick frame.
std::vector<LibraryImage> DemoBuildingObjects() {
  return {House(144, 150, RoofRed, 1), House(192, 200, Slate, 2), Tower(), Door(false), Door(true), Stall(), Gate()};
}

}  // namespace tarnwick::cli
