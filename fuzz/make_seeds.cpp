// Writes the starting corpus of every fuzz target into DIR/<target>/, made by the project's own
// writers (the map writer, the library writer, the demo workspace): fuzz_seeds DIR.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/demo_art.h"
#include "cli/demo_workspace.h"
#include "core/compare/conflict_list.h"
#include "core/document/map_file.h"
#include "core/imagelib/library_writer.h"
#include "core/recovery/recovery_info.h"
#include "core/document/cell_layers.h"
#include "core/regions/clip_formats.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "core/tools/tile_attributes.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarnwick;

// Turns byte strings built in memory into numbered seed files, one folder for one fuzz target. The
// main function makes a Corpus per target and hands it to a seeds function, which encodes sample
// values with the project's writers, or spells out raw text, and passes the bytes to Add. Several
// functions also cut or patch good bytes, so that the fuzzer starts near the readers' error paths
// too. An encoder that reports failure stops the program at once, leaving the folders already
// written.
class Corpus {
 public:
  // The folder and its missing parents are made here, so Add can open files in it straight away.
  Corpus(const fs::path& root, const char* target) : folder_(root / target) { fs::create_directories(folder_); }

  // Numbers start at seed-1 in a new Corpus, so a second run into the same DIR overwrites files of
  // the same name. Files with higher numbers from an earlier run stay.
  void Add(const std::string& bytes) {
    std::ofstream out(folder_ / ("seed-" + std::to_string(++count_)), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path folder_;
  // Copied along with the object: a helper that adds seeds must take the Corpus by reference, as
  // AddLibrary does, or the caller's next seed would reuse a number and overwrite a file.
  int count_ = 0;
};

// The number passed with the map is a constant, so it adds no difference between runs.
std::string MapBytes(const MapValue& map) {
  std::string bytes;
  if (!EncodeMapFile(map, 46372.5, bytes)) std::abort();
  return bytes;
}

void MapSeeds(Corpus corpus) {
  MapValue map;
  map.SetSize(1, 1);
  map.Grid().At(0, 0).MiddleImage = 3;
  corpus.Add(MapBytes(map));

  {
    // The map is reused, so the cell set for the 1 x 1 seed is cleared before the size grows.
    map.Grid().Clear();
    map.SetSize(3, 4);
    map.SetXorWord(0xA55A);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 4; ++y) {
        MapCell& cell = map.Grid().At(x, y);
        // Differs in all twelve cells, from 1 at (0, 0) to 108 at (2, 3), so a reader that swaps
        // rows and columns gets different cells. It also stays below 128, which leaves a byte's
        // top bit free.
        const int seed = x * 37 + y * 11 + 1;
        cell.BackImage = static_cast<std::uint16_t>(BackMark | (seed * 3));
        cell.ExtraImage = static_cast<std::uint16_t>(seed * 5);
        cell.MiddleImage = static_cast<std::uint16_t>(seed * 7);
        cell.FrontImage = static_cast<std::uint16_t>(FrontMark | (seed * 9));
        cell.DoorIndex = static_cast<std::uint8_t>(DoorCore | seed);
        cell.AniFrame = static_cast<std::uint8_t>(AniAlpha | 2);
        cell.ObjectLibrary = static_cast<std::uint8_t>(seed % 9);
        cell.Light = 4;
      }
  }
  const std::string distinct = MapBytes(map);
  corpus.Add(distinct);
  // The header still announces 3 x 4 cells, but only five whole records and seven more bytes
  // follow.
  corpus.Add(distinct.substr(0, MapHeaderSize + CellRecordSize * 5 + 7));  // cut inside a record
  // A header that promises twelve cells, with none after it.
  corpus.Add(distinct.substr(0, MapHeaderSize));

  auto doc = std::make_unique<MapDocument>();
  cli::PaintDemoMap(*doc);
  const std::string demo = MapBytes(doc->Map());
  corpus.Add(demo);
  corpus.Add(demo.substr(0, 4096));
}

// A count beyond the list gives the whole list, so callers needn't know how many pictures a demo
// library has.
std::vector<LibraryImage> FirstOf(const std::vector<LibraryImage>& images, std::size_t count) {
  return {images.begin(), images.begin() + static_cast<std::ptrdiff_t>(std::min(count, images.size()))};
}

// Both files go into one seed, the index's length in front, which is the layout SplitLibraryInput
// takes apart.
void AddLibrary(Corpus& corpus, const LibraryPalette& palette, const std::vector<LibraryImage>& images,
                LibraryHeaderForm form) {
  const LibraryFiles files = BuildLibraryFiles(palette, images, form);
  corpus.Add(fuzz::JoinLibraryInput(files.Index, files.Library));
}

void LibrarySeeds(Corpus corpus) {
  const LibraryPalette palette = cli::DemoPalette();
  // Widths that are not multiples of 4, a single pixel, an empty image.
  std::vector<LibraryImage> small;
  for (const auto& [width, height] : {std::pair{5, 3}, std::pair{8, 2}, std::pair{7, 4}, std::pair{1, 1}}) {
    LibraryImage image{width, height, {}};
    // The cast wraps at 256: pixel 7 gets 259 - 256 = 3. As 37 is odd, values repeat only after
    // 256 pixels, so the 28 pixels of the 7 x 4 image all differ.
    for (int i = 0; i < width * height; ++i) image.Pixels.push_back(static_cast<std::uint8_t>(i * 37));
    small.push_back(image);
  }
  small.push_back(LibraryImage{0, 0, {}});
  // The same five images in both header forms, giving two seeds.
  for (const LibraryHeaderForm form : {LibraryHeaderForm::Short56, LibraryHeaderForm::Long60})
    AddLibrary(corpus, palette, small, form);

  // A few pictures of each demo library, in the header form the demo gives it.
  AddLibrary(corpus, palette, FirstOf(cli::DemoBigTiles(), 2), LibraryHeaderForm::Long60);
  const std::vector<LibraryImage> smallTiles = cli::DemoSmallTiles();
  // Indexed directly, without FirstOf's limit: the demo's small tiles must number at least 60.
  AddLibrary(corpus, palette, {smallTiles[0], smallTiles[57], smallTiles[58], smallTiles[59]}, LibraryHeaderForm::Short56);
  AddLibrary(corpus, palette, FirstOf(cli::DemoNatureObjects(), 2), LibraryHeaderForm::Long60);
  AddLibrary(corpus, palette, FirstOf(cli::DemoStoneObjects(), 3), LibraryHeaderForm::Short56);

  // A count far beyond what the file holds.
  LibraryFiles damaged = BuildLibraryFiles(palette, FirstOf(small, 2), LibraryHeaderForm::Long60);
  // Bytes 44 to 47 become FF FF FF 7F, which is 2147483647 read little-endian, while the library
  // was built from two images. The index is left as built.
  for (int i = 0; i < 4; ++i) damaged.Library[44 + static_cast<std::size_t>(i)] = i == 3 ? '\x7F' : '\xFF';
  corpus.Add(fuzz::JoinLibraryInput(damaged.Index, damaged.Library));
}

void AttributeSeeds(Corpus corpus) {
  std::vector<std::uint8_t> demo(cli::DemoBigTileSetCount, 0);
  demo[2] = 1;
  corpus.Add(TileAttributes::FormatText(demo));
  corpus.Add("1\r\n0\r\nx\r\n1\r\n");
  // The literal is split because a hex escape takes all hex digits that follow: unsplit, the 1
  // would join \xBF. The line ends mix LF, CR and CR CR LF.
  corpus.Add("\xEF\xBB\xBF" "1\n0\r1\r\r\n");
  corpus.Add("");
}

void TextSeeds(Corpus corpus) {
  // Numbers in several notations, among them both ends of the signed 64-bit range and one past its
  // top, then paths. They go in without dividers, so the leading byte is 0.
  for (const char* text : {"12", "-1", "+7", "0x7FFFFFFF", "-0x80000000", "$FF", "-$ff", "9223372036854775807",
                           "-9223372036854775808", "9223372036854775808", "0xFFFFFFFFFFFFFFFF", "0x", " 5", "",
                           "C:\\maps\\town.map.map", "maps/a.b/c", "noext"})
    corpus.Add(fuzz::JoinTextInput("", text));
  corpus.Add(fuzz::JoinTextInput(" ,", "  12, 34 abc"));
  corpus.Add(fuzz::JoinTextInput("\t", "a\t\tb"));
  // Three dividers are the most this layout carries: a count of 4 would be read back as 4 % 4 = 0
  // and the dividers taken for text.
  corpus.Add(fuzz::JoinTextInput("[]:", "[3]:x"));
}

void ScriptSeeds(Corpus corpus) {
  // One string is one whole script. The target runs them on a 24 x 18 map, so "attribute-fill" at
  // column 23 is on the last column, while 1010 and 1000 lie far outside. The sets command names
  // its file without a slash, since the target skips any set file with one.
  for (const char* script :
       {"tile-set 2\nauto 9 10\n",
        "# a patch\r\n\r\ntile-set 1\nauto 0 0 ctrl\nauto 4 0 shift alt\nauto 8 8\n",
        "tile 77\nnormal 20 20\nsmall-set 1\nsmall 5 3\nerase 11 11 ctrl\n"
        "attribute 1 1 right shift\nfill-attribute 23 0 left\n",
        "tile-set 3\nfill 4 4\nsmall-set 2\nsmall 6 6\nsmall 7 7\nfill-attribute 2 2 both\n",
        "erase 3 3 ctrl shift alt\nattribute 4 4 left ctrl\nnormal 1 1 alt\ntile -1\nnormal 2 2\n",
        "auto 1010 1010\nfill 1000 5\n",
        "sets quorv.set\nset 4\nplace-set 10 6\nobject 65542\nplace-object 12 7 ctrl\nlight 13 7 3\n"
        "door 9 6 2 4 core\ndoor 3 3 cancel\nset 1\nplace-set 2 2\n",
        "tile-set 1\nfill 4 4\nselect 2 2 6 6\nselect 10 0 4 4\ncopy\npaste 15 3\nlayers tiles,objects\n"
        "paste -3 20\ncut\nlayers lights\ndelete\nselect none\nundo\n",
        "select 0 0 999 999\ncopy\npaste 1 1\nlayers none\npaste 0 0\n",
        "auto 4\n"})
    corpus.Add(script);
}


void ObjectSetSeeds(Corpus corpus) {
  corpus.Add(cli::DemoObjectSetText());
  // The old numbering (library x 10000 + image), LF and CR line ends, an empty set, junk lines.
  corpus.Add("junk before\n[0]\n0 0 -1 20003 0 0 0 f 0 0 0 \n1 0 5 -1 3 4 2 t 9 129 2 \n[1]\n[2]\r-1 -1 -1 10001 1 0 0 f 0 0 0 \r");
  // A header without its closing bracket, a row with leading blanks and a value of 300, too big
  // for a byte, and a row that ends after two numbers.
  corpus.Add("NEW\r\n[x\r\n  0 0 7 65542 2 3 1 t 255 300 -4 \r\n0 1\r\n");
  corpus.Add("NEW\r\n[0]\r\n" + std::string(20479, '1') + "\r\n");
}

void PlanSeeds(Corpus corpus) {
  // The name's bytes are split from "1" so that the digit does not become part of the last hex
  // escape.
  for (const PlanFile& plan : {PlanFile{"town", 3, 2}, PlanFile{"\xE5\x8C\x97\xE5\x9F\x8E" "1", 25, 25}, PlanFile{"a", 900, 1}}) {
    std::string bytes;
    if (!PlanBytes(plan, bytes).Ok()) std::abort();
    corpus.Add(bytes);
  }
}

void SegmentSeeds(Corpus corpus) {
  auto doc = std::make_unique<MapDocument>();
  cli::PaintDemoMap(*doc);
  auto block = std::make_unique<SegmentBlock>();
  CutSegment(doc->Map(), 40, 40, *block);
  const std::string bytes = SegmentBytes(*block);
  corpus.Add(bytes);
  corpus.Add(bytes.substr(0, SegmentHeaderSize + SegmentColumnBytes + 7));  // cut inside a column
  // The header and the first three columns, still a whole number of columns; the header's first
  // byte must then be set to match.
  std::string narrow = bytes.substr(0, SegmentHeaderSize + 3 * SegmentColumnBytes);
  narrow[0] = 3;  // three columns wide
  corpus.Add(narrow);
  corpus.Add(bytes.substr(0, SegmentHeaderSize));
}

}  // namespace

void RecoveryInfoSeeds(Corpus corpus) {
  RecoveryInfo info;
  info.FileName = "/maps/forest.map";
  info.MapName = "forest";
  info.WrittenAtMs = 1'700'000'000'123;
  // Saved before Segments is set, so this seed covers the form without a segment window.
  corpus.Add(RecoveryInfoJson(info));
  RecoveredSegmentWindow window;
  window.PlanFolder = "/plans/island";
  window.Ident = "A";
  window.Columns = 5;
  window.Rows = 4;
  window.LeftColumn = 1;
  window.TopRow = 2;
  // The names start at column 1 and row 2, in step with LeftColumn and TopRow above: Names[0][0]
  // is made from (1, 2).
  for (int i = 0; i < SegmentPlan::WindowSize; ++i)
    for (int j = 0; j < SegmentPlan::WindowSize; ++j)
      window.Names[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = SegmentName("A", 1 + i, 2 + j);
  info.Segments = window;
  corpus.Add(RecoveryInfoJson(info));
}

// Pieces in both clipboard forms: one cell, a piece with a hole and every layer, a long row; and
// text as a person might write it.
void ClipSeeds(Corpus corpus) {
  CellClip one(1, 1);
  one.Put(0, 0, MapCell{});
  CellClip holed(3, 2);
  for (std::int32_t col = 0; col < 3; ++col)
    for (std::int32_t row = 0; row < 2; ++row) {
      // Never put, so this place stays a hole in the piece, unlike a cell put with zero values.
      if (col == 1 && row == 0) continue;
      MapCell cell{};
      // The divisor is 1 at (0, 0), which gets each layer's limit itself, and 4 at (2, 1), which
      // gets a quarter of it, rounded down.
      for (const CellLayer layer : AllCellLayers)
        SetLayerValue(cell, layer, LayerValueLimit(layer) / static_cast<std::uint32_t>(col + row + 1));
      holed.Put(col, row, cell);
    }
  CellClip row(40, 1);
  // Only even columns are filled, so cells and holes alternate: 20 cells with big tiles 1, 3, up
  // to 39.
  for (std::int32_t col = 0; col < 40; col += 2) {
    MapCell cell{};
    SetLayerValue(cell, CellLayer::BigTile, static_cast<std::uint32_t>(col + 1));
    row.Put(col, 0, cell);
  }
  for (const CellClip* clip : {&one, &holed, &row}) {
    corpus.Add(EncodeClipBinary(*clip));
    corpus.Add(EncodeClipJson(*clip));
  }
  // Two of the four cells, listed out of order, one with y before x, and most layers left out.
  corpus.Add(R"({ "format": "tarnwick-cells", "version": 1, "width": 2, "height": 2,
  "cells": [ {"x": 1, "y": 1, "objects": {"library": 3, "image": 12}, "marks": {"front": true}},
             {"y": 0, "x": 0, "animation": {"frames": 4, "alpha": true, "tick": 2}, "doors": {"index": 5}} ] }
)");
}

void ConflictListSeeds(Corpus corpus) {
  const auto add = [&](const ConflictList& list) {
    std::string json;
    AppendConflictListJson(json, list);
    corpus.Add(json);
  };
  add(ConflictList{});
  // Two of the conflicts sit in opposite corners of a 24 x 10 map, (0, 0) and (23, 9). The object
  // value 2u << 16 | 5 is 131077, too large for 16 bits.
  add({{20, 10}, {20, 10}, {24, 10}, {24, 10}, 31,
       {{0, 0, CellLayer::BigTile, 1, 2, 3}, {23, 9, CellLayer::Object, 0, 2u << 16 | 5, 7}, {4, 4, CellLayer::Marks, 1, 2, 3}}});
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  // The folder names tell the targets' seeds apart. Each call gets a new Corpus, so numbering
  // restarts at 1.
  MapSeeds(Corpus(root, "map_file"));
  LibrarySeeds(Corpus(root, "image_library"));
  AttributeSeeds(Corpus(root, "tile_attributes"));
  TextSeeds(Corpus(root, "text_helpers"));
  ScriptSeeds(Corpus(root, "apply_script"));
  ObjectSetSeeds(Corpus(root, "object_sets"));
  PlanSeeds(Corpus(root, "plan_file"));
  SegmentSeeds(Corpus(root, "segment_file"));
  RecoveryInfoSeeds(Corpus(root, "recovery_info"));
  ClipSeeds(Corpus(root, "clip_formats"));
  ConflictListSeeds(Corpus(root, "conflict_list"));
  return 0;
}
