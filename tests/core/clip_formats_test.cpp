/*
 * Drives the encoders and decoders of a copied map piece, one pair for a binary form and one for
 * JSON. Built pieces go through both forms and must come back equal, and one test fixes the exact
 * text. The refusal tables pair bad input with a part of the expected reason. Those tests decode
 * into a piece that already has contents, so a decoder that writes before it has judged the whole
 * input is caught.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/document/cell_layers.h"
#include "core/regions/clip_formats.h"

namespace tarnwick {
namespace {

// Every field at its largest: the longest text a cell can have.
MapCell FullestCell() {
  MapCell cell;
  std::memset(&cell, 0xFF, sizeof cell);
  // The binary decoder refuses a cell for its last byte, as the case with a trailer of 10 shows,
  // so this byte stays zero while the others are 0xFF.
  cell.Trailer = 0;
  return cell;
}

MapCell CellOf(CellLayer layer, std::uint32_t value) {
  MapCell cell{};
  SetLayerValue(cell, layer, value);
  return cell;
}

// A piece with a hole, an empty cell of the piece, and every layer at its edges.
CellClip MixedPiece() {
  CellClip clip(4, 3);
  std::uint32_t n = 0;
  for (std::int32_t col = 0; col < 4; ++col)
    for (std::int32_t row = 0; row < 3; ++row) {
      // Put is not called here, so the piece has no cell at (2, 1). That must stay distinct from
      // (3, 2), which is a cell of the piece with every layer zero.
      if (col == 2 && row == 1) continue;  // a hole
      MapCell cell{};
      for (const CellLayer layer : AllCellLayers) {
        // 0, 1, the largest and a middle value, in turn for each layer.
        const std::uint32_t limit = LayerValueLimit(layer);
        // The counter runs on over layers and cells, so the choice does not restart with each
        // cell. For a layer with the limit 255 the middle value is 85.
        const std::uint32_t values[] = {0, 1, limit, limit / 3};
        SetLayerValue(cell, layer, values[(n++) % 4]);
      }
      clip.Put(col, row, cell);
    }
  clip.Put(3, 2, MapCell{});
  return clip;
}

struct RoundTripCase {
  const char* name;
  std::function<CellClip()> make;
};

const RoundTripCase RoundTrips[] = {
    {"one empty cell", [] {
       CellClip clip(1, 1);
       clip.Put(0, 0, MapCell{});
       return clip;
     }},
    {"the fullest cell", [] {
       CellClip clip(1, 1);
       clip.Put(0, 0, FullestCell());
       return clip;
     }},
    {"a mixed piece", MixedPiece},
    {"an object library without an image", [] {
       CellClip clip(2, 2);
       // Library 5 sits in the upper 16 bits; the lower 16 are zero, which stands for no image.
       clip.Put(1, 1, CellOf(CellLayer::Object, 5u << 16));
       return clip;
     }},
    {"a row of the widest piece", [] {
       CellClip clip(MaxClipSide, 1);
       for (std::int32_t col = 0; col < MaxClipSide; col += 3) clip.Put(col, 0, CellOf(CellLayer::Light, 7));
       return clip;
     }},
    {"a column of the tallest piece", [] {
       CellClip clip(2, MaxClipSide);
       for (std::int32_t row = 0; row < MaxClipSide; row += 2) clip.Put(1, row, CellOf(CellLayer::BigTile, 99));
       return clip;
     }},
};

// Each form is compared with the piece built first, not with the other form, so the two cannot
// agree on a wrong piece unnoticed.
TEST(ClipFormats, BothFormsGiveBackTheSamePiece) {
  for (const RoundTripCase& c : RoundTrips) {
    const CellClip clip = c.make();
    CellClip binary, json;
    const Result fromBinary = DecodeClipBinary(EncodeClipBinary(clip), binary);
    ASSERT_TRUE(fromBinary) << c.name << ": " << fromBinary.Reason();
    EXPECT_EQ(binary, clip) << c.name;
    const Result fromJson = DecodeClipJson(EncodeClipJson(clip), json);
    ASSERT_TRUE(fromJson) << c.name << ": " << fromJson.Reason();
    EXPECT_EQ(json, clip) << c.name;
  }
}

// Fixes the exact text, since a round trip would still pass if encoder and decoder changed
// together. Image numbers are written one lower than stored: BigTile 101 becomes 100, and the
// object 2u << 16 | 8 becomes library 2, image 7. A light of 3 stays 3. Layers that are zero and
// flags that are false are left out.
TEST(ClipFormats, TheTextNamesLayersAndFieldsPlainly) {
  CellClip clip(2, 1);
  MapCell cell{};
  SetLayerValue(cell, CellLayer::BigTile, 101);
  SetLayerValue(cell, CellLayer::Object, 2u << 16 | 8);
  SetLayerValue(cell, CellLayer::Marks, 1);
  SetLayerValue(cell, CellLayer::Door, 4u << 8 | 0x80 | 3);
  clip.Put(0, 0, cell);
  clip.Put(1, 0, CellOf(CellLayer::Light, 3));
  EXPECT_EQ(EncodeClipJson(clip),
            "{\"format\":\"tarnwick-cells\",\"version\":1,\"width\":2,\"height\":1,\"cells\":[\n"
            "{\"x\":0,\"y\":0,\"tiles\":100,\"objects\":{\"library\":2,\"image\":7},\"marks\":{\"back\":true},"
            "\"doors\":{\"index\":3,\"core\":true,\"offset\":4}},\n"
            "{\"x\":1,\"y\":0,\"lights\":3}\n"
            "]}\n");
}

// The cells come before the size here and the format comes last, so the decoder cannot count on
// knowing the size when it meets a cell.
TEST(ClipFormats, TextWrittenByHandInAnyOrderReads) {
  const std::string text = R"({
    "cells": [
      {"lights": 3, "y": 0, "x": 1},
      {"y": 0, "x": 0, "objects": {"image": 7, "library": 2}, "tiles": 100,
       "marks": {"back": true, "front": false, "extra": 0}, "doors": {"offset": 4, "core": true, "index": 3}}
    ],
    "height": 1, "width": 2, "version": 1, "format": "tarnwick-cells"
  })";
  CellClip clip;
  const Result read = DecodeClipJson(text, clip);
  ASSERT_TRUE(read) << read.Reason();
  CellClip again;
  ASSERT_TRUE(DecodeClipJson(EncodeClipJson(clip), again));
  EXPECT_EQ(again, clip);
  EXPECT_EQ(LayerValue(clip.Cell(0, 0), CellLayer::Object), 2u << 16 | 8);
  EXPECT_EQ(LayerValue(clip.Cell(0, 0), CellLayer::Door), 4u << 8 | 0x80 | 3);
  EXPECT_EQ(LayerValue(clip.Cell(1, 0), CellLayer::Light), 3u);
}

// If a new layer or field makes this fail, the decoder could refuse text that the encoder writes
// for a full map, because it turns away input longer than MaxClipJsonBytes.
TEST(ClipFormats, TheFullestMapFitsTheTextBound) {
  CellClip clip(1, 1);
  clip.Put(0, 0, FullestCell());
  // The fullest cell at the largest place, with the separator before it.
  const std::string one = EncodeClipJson(clip);
  const std::size_t line = one.size() - std::string("{\"format\":\"tarnwick-cells\",\"version\":1,\"width\":1,"
                                                    "\"height\":1,\"cells\":[\n\n]}\n").size() + 5;
  // The 256 bytes leave room for the frame subtracted above. Widening the first factor makes the
  // whole product a size_t.
  const std::size_t whole = std::size_t{MaxClipSide} * MaxClipSide * line + 256;
  EXPECT_LT(whole, MaxClipJsonBytes) << "a line of " << line << " bytes";
}

struct RefusedCase {
  const char* name;
  std::string input;
  const char* reason;  // a part of the message
};

// The private form of a 3 x 3 piece with a hole at (1, 1).
std::string ValidBinary() {
  CellClip clip(3, 3);
  for (std::int32_t col = 0; col < 3; ++col)
    for (std::int32_t row = 0; row < 3; ++row)
      if (col != 1 || row != 1) clip.Put(col, row, CellOf(CellLayer::SmallTile, 5));
  return EncodeClipBinary(clip);
}

// Works on its own copy, so the valid bytes stay intact and calls can be nested to change two
// bytes. The position must lie inside the string.
std::string Changed(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// The cases below rely on this layout: the magic word at byte 0, the version at 4, the width at 6
// and 7, the height at 8 and 9, low byte first. Whole MapCell values follow, each ending in its
// trailer.
constexpr std::size_t BinaryHeaderBytes = 10;
constexpr std::size_t BinaryCellBytes = sizeof(MapCell);

// A piece that a decode must leave alone.
CellClip Untouched() {
  CellClip clip(1, 2);
  clip.Put(0, 1, CellOf(CellLayer::Light, 9));
  return clip;
}

TEST(ClipFormats, ThePrivateFormRefusesWhatIsNotOneOfItsPieces) {
  const std::string valid = ValidBinary();
  // Bytes 0xE8 and 3 give 3 * 256 + 232 = 1000 columns. The size is judged before the byte count,
  // as the input is also far too short for 1000 x 3. The hole at (1, 1) is place 4 of nine, so its
  // data begins after four whole cells. Nine cells use one bit of the second mask byte, so 0x02
  // there lies past the last cell.
  const RefusedCase cases[] = {
      {"nothing", "", "another program"},
      {"a header cut short", valid.substr(0, 9), "another program"},
      {"another magic word", Changed(valid, 0, 'X'), "another program"},
      {"plain text", "{\"format\":\"tarnwick-cells\"}", "another program"},
      {"version 2", Changed(valid, 4, 2), "version 2"},
      {"wider than a map", Changed(Changed(valid, 6, static_cast<char>(0xE8)), 7, 3), "1000 x 3 is larger than a whole map"},
      {"the widest header", Changed(Changed(valid, 8, static_cast<char>(0xFF)), 9, static_cast<char>(0xFF)),
       "larger than a whole map"},
      {"no rows", Changed(valid, 8, 0), "holds no cell"},
      {"a byte short", valid.substr(0, valid.size() - 1), "takes"},
      {"a byte more", valid + '\0', "takes"},
      {"a cell's trailer", Changed(valid, BinaryHeaderBytes + BinaryCellBytes - 1, 10), "last byte"},
      {"a hole that holds data", Changed(valid, BinaryHeaderBytes + 4 * BinaryCellBytes, 1), "outside the piece"},
      {"mask bits past the cells", Changed(valid, valid.size() - 1, static_cast<char>(0x02)), "past the last cell"},
  };
  for (const RefusedCase& c : cases) {
    CellClip clip = Untouched();
    const Result read = DecodeClipBinary(c.input, clip);
    EXPECT_FALSE(read) << c.name;
    EXPECT_NE(read.Reason().find(c.reason), std::string::npos) << c.name << ": " << read.Reason();
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with this prefix.
    EXPECT_EQ(read.Reason().rfind("not a piece of a map: ", 0), 0u) << c.name << ": " << read.Reason();
    EXPECT_EQ(clip, Untouched()) << c.name;
  }
}

// The size goes in as raw text, which lets a case repeat a key or give it the wrong type. The
// caller supplies the commas between cells.
std::string Piece(const std::string& cells, const std::string& size = R"("width":2,"height":2)") {
  return R"({"format":"tarnwick-cells","version":1,)" + size + R"(,"cells":[)" + cells + "]}";
}

TEST(ClipFormats, TheTextFormRefusesWhatIsNotOneOfItsPieces) {
  // The cut at 60 ends the text at the comma after the height. The object 65542 is 1 << 16 | 6, a
  // packed value that the text form does not take in place of the fields. A door index stops at
  // 127 because the next bit is the core flag. The key with an escape character is reported by its
  // 4 bytes, not printed.
  const RefusedCase cases[] = {
      {"not JSON", "tiles 1 2 3", "not JSON"},
      {"JSON cut short", Piece(R"({"x":0,"y":0})").substr(0, 60), "not JSON"},
      {"a list", "[1, 2]", "expected an object with the keys"},
      {"an object of another program", R"({"sets": []})", "unexpected key \"sets\""},
      {"no format", R"({"version":1,"width":1,"height":1,"cells":[]})", "\"format\" is missing"},
      {"another format", R"({"format":"sheet"})", "\"format\" is not \"tarnwick-cells\""},
      {"version 2", R"({"format":"tarnwick-cells","version":2})", "2 is not a version"},
      {"no cells", R"({"format":"tarnwick-cells","version":1,"width":1,"height":1})", "\"cells\" is missing"},
      {"wider than a map", Piece("", R"("width":1000,"height":2)"), "1000 is larger than a whole map"},
      {"no rows", Piece("", R"("width":2,"height":0)"), "\"height\": expected a whole number 1..999"},
      {"a size as text", Piece("", R"("width":"2","height":2)"), "\"width\": expected a whole number"},
      {"a key given twice", Piece("", R"("width":2,"width":2)"), "\"width\" given twice"},
      {"cells not a list", R"({"format":"tarnwick-cells","cells":{}})", "\"cells\": expected a list"},
      {"a cell not an object", Piece("[0,0]"), "cells[0]: expected an object of a cell"},
      {"a cell without x", Piece(R"({"y":0})"), "cells[0]: \"x\" is missing"},
      {"a place past any map", Piece(R"({"x":999,"y":0})"), "cells[0].x: expected a whole number 0..998"},
      {"a place outside the size", Piece(R"({"x":0,"y":0},{"x":1,"y":2})"), "cells[1]: (1, 2) is outside the size 2 x 2"},
      {"a cell given twice", Piece(R"({"x":1,"y":1},{"x":1,"y":1})"), "cells[1]: (1, 1) is given twice"},
      {"a key of no layer", Piece(R"({"x":0,"y":0,"colour":3})"), "cells[0]: unexpected key \"colour\""},
      {"a key shown only by its size", Piece("{\"x\":0,\"y\":0,\"\\u001b[2J\":3}"), "unexpected key a key of 4 bytes"},
      {"a layer given twice", Piece(R"({"x":0,"y":0,"lights":1,"lights":2})"), "\"lights\" given twice"},
      {"an image past the library", Piece(R"({"x":0,"y":0,"tiles":32767})"), "cells[0].tiles: expected a whole number 0..32766"},
      {"a negative image", Piece(R"({"x":0,"y":0,"small-tiles":-1})"), "cells[0].small-tiles: expected a whole number 0..65534"},
      {"a fraction", Piece(R"({"x":0,"y":0,"lights":1.5})"), "cells[0].lights: expected a whole number 0..255"},
      {"a huge number", Piece(R"({"x":0,"y":0,"lights":1e999})"), "cells[0].lights: expected a whole number"},
      {"an object as a number", Piece(R"({"x":0,"y":0,"objects":65542})"), "cells[0].objects: expected an object of its fields"},
      {"a plain layer as an object", Piece(R"({"x":0,"y":0,"lights":{"value":1}})"), "cells[0].lights: expected a whole number"},
      {"a field of another layer", Piece(R"({"x":0,"y":0,"doors":{"image":1}})"), "cells[0].doors: unexpected key \"image\""},
      {"a flag as a number", Piece(R"({"x":0,"y":0,"marks":{"back":1}})"), "cells[0].marks.back: expected true or false"},
      {"a number as a flag", Piece(R"({"x":0,"y":0,"animation":{"frames":true}})"), "cells[0].animation.frames: expected a whole number 0..127"},
      {"a door number past its bits", Piece(R"({"x":0,"y":0,"doors":{"index":128}})"), "cells[0].doors.index: expected a whole number 0..127"},
      {"a library past a byte", Piece(R"({"x":0,"y":0,"objects":{"library":256}})"), "cells[0].objects.library: expected a whole number 0..255"},
      {"null", Piece(R"({"x":0,"y":0,"tiles":null})"), "cells[0].tiles: expected a whole number"},
      {"more after the end", Piece("") + "{}", "not JSON"},
  };
  for (const RefusedCase& c : cases) {
    CellClip clip = Untouched();
    const Result read = DecodeClipJson(c.input, clip);
    EXPECT_FALSE(read) << c.name;
    EXPECT_NE(read.Reason().find(c.reason), std::string::npos) << c.name << ": " << read.Reason();
    // In the case of the repeated (1, 1) the first cell is valid, so this also shows that cells
    // read before the error do not reach the caller's piece.
    EXPECT_EQ(clip, Untouched()) << c.name;
  }
}

TEST(ClipFormats, TextLongerThanAWholeMapIsRefusedUnread) {
  // Valid JSON throughout, so that only the length can refuse it.
  std::string text = Piece("", R"("width":1,"height":1)");
  // Spaces after the opening brace bring the text to MaxClipJsonBytes + 1, a single byte over the
  // bound.
  text.insert(1, MaxClipJsonBytes - text.size() + 1, ' ');
  CellClip clip = Untouched();
  const Result read = DecodeClipJson(text, clip);
  EXPECT_FALSE(read);
  EXPECT_NE(read.Reason().find("more than the"), std::string::npos) << read.Reason();
  EXPECT_EQ(clip, Untouched());
}

}  // namespace
}  // namespace tarnwick
