/*
 * Turns packed layer values into readable words, always appending to the caller's text.
 * AppendCellWords goes through a cell's layers and hands each non-zero value to AppendLayerWords,
 * which unpacks it by layer. Layers made of several independent parts use PieceList to place the
 * commas, and numbers go through AppendNumber.
 */
#include "core/compare/layer_words.h"

#include <charconv>

#include "core/imagelib/image_libraries.h"
#include "core/imagelib/library_ids.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// The pieces of a value that are set, joined by ", ". Every bit of a value that is not zero
// belongs to a piece, so at least one is.
class PieceList {
 public:
  // The starting length is kept because the text may already hold other words; only pieces added
  // since then call for a comma.
  explicit PieceList(std::string& text) : text_(text), start_(text.size()) {}

  std::string& Next() {
    if (text_.size() != start_) text_ += ", ";
    return text_;
  }
  void Numbered(const char* name, std::int64_t value) {
    if (value == 0) return;
    Next() += name;
    text_ += ' ';
    AppendNumber(text_, value);
  }
  void Flag(const char* name, bool set) {
    if (set) Next() += name;
  }

 private:
  std::string& text_;
  std::size_t start_;
};

// Libraries are stored from 0 but numbered from 1 in words, so a stored 19 beyond the known ones
// reads "library 20".
void AppendObjectLibrary(std::string& text, std::uint32_t library) {
  if (library < ObjectLibraryCount) {
    text += ImageLibraries::FileNameOf(ObjectLibraryId(static_cast<int>(library)));
    return;
  }
  text += "library ";
  AppendNumber(text, library + 1);
  text += ", drawn from ";
  text += ImageLibraries::FileNameOf(ObjectLibraryId(0));
}

}  // namespace

void AppendNumber(std::string& text, std::int64_t value) {
  // The longest 64-bit value, sign included, takes 20 characters, so the conversion cannot run out
  // of room and `error` needs no check.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

void AppendJsonNumber(std::string& text, std::string_view key, std::int64_t value) {
  text += '"';
  text += key;
  text += "\":";
  AppendNumber(text, value);
}

void AppendLayerValuesWords(std::string& text, CellLayer layer, std::initializer_list<LabelledValue> values) {
  text += CellLayerName(layer);
  text += ": ";
  for (const LabelledValue& value : values) {
    text += value.Label;
    AppendLayerWords(text, layer, value.Value);
  }
}

void AppendLayerWords(std::string& text, CellLayer layer, std::uint32_t value) {
  // Zero leaves here, so the `value - 1` of the tile layers below cannot wrap around.
  if (value == 0) {
    text += "none";
    return;
  }
  switch (layer) {
    case CellLayer::BigTile:
      text += "image ";
      AppendNumber(text, value - 1);
      text += " (set ";
      AppendNumber(text, (value - 1) / BigTileSetSize);
      text += ", piece ";
      AppendNumber(text, (value - 1) % BigTileSetSize);
      text += ')';
      return;
    case CellLayer::SmallTile:
      text += "image ";
      AppendNumber(text, value - 1);
      return;
    case CellLayer::Object: {
      // The image sits in the low bits and the library from bit 16 up. An image of 0 gets this far
      // only with a library other than 0, which is why the library is still named.
      const std::uint32_t image = value & ImageMask;
      if (image == 0) {
        text += "none, library ";
      } else {
        text += "image ";
        AppendNumber(text, image - 1);
        text += " of ";
      }
      AppendObjectLibrary(text, value >> 16);
      return;
    }
    // Bits 0 and 1 are the flags and the rest is a number: 23 gives "back mark, front mark, extra
    // 5".
    case CellLayer::Marks: {
      PieceList pieces(text);
      pieces.Flag("back mark", (value & 1u) != 0);
      pieces.Flag("front mark", (value & 2u) != 0);
      pieces.Numbered("extra", value >> 2);
      return;
    }
    // The low seven bits and the bits from 8 up are separate numbers: 0x0503 gives "frames 3, tick
    // 5".
    case CellLayer::Animation: {
      PieceList pieces(text);
      pieces.Numbered("frames", value & 0x7F);
      pieces.Numbered("tick", value >> 8);
      pieces.Flag("alpha", (value & AniAlpha) != 0);
      return;
    }
    case CellLayer::Light:
      text += "light ";
      AppendNumber(text, value);
      return;
    case CellLayer::Door: {
      PieceList pieces(text);
      pieces.Numbered("door", value & 0x7F);
      pieces.Flag("core", (value & DoorCore) != 0);
      pieces.Numbered("offset", value >> 8);
      return;
    }
  }
}

bool AppendCellWords(std::string& text, const MapCell& cell) {
  // Measured from here, so text already present neither draws a "; " nor counts as something
  // appended.
  const std::size_t start = text.size();
  for (const CellLayer layer : AllCellLayers) {
    const std::uint32_t value = LayerValue(cell, layer);
    if (value == 0) continue;
    if (text.size() != start) text += "; ";
    text += CellLayerName(layer);
    text += ": ";
    AppendLayerWords(text, layer, value);
  }
  return text.size() != start;
}

}  // namespace tarnwick
