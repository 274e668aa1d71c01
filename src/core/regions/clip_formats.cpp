/*
 * Turns a copied piece of a map into a compact binary form or a JSON text, and reads both back as
 * outside input. The JSON side is driven by one table that says where each field sits in a layer's
 * packed value, so writer and reader agree on keys, ranges and bits. Reading JSON is a state
 * machine fed by the parser's events: it collects cells first, and they are placed only after the
 * text has ended, since the size may come after them. Both decoders fill a local clip and hand it
 * over as their last step, so a refusal leaves the caller's clip untouched.
 */
#include "core/regions/clip_formats.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/document/cell_layers.h"
#include "core/document/map_document.h"
#include "core/util/byte_codecs.h"
#include "core/util/strict_json_sax.h"

namespace tarnwick {

// The header writes the limit out as 999, so a change of the map limit must be made there too or
// the build stops here.
static_assert(MaxClipSide == MapDocument::MaxMapSize, "a piece is at most a whole map");

namespace {

// ---- The private form

constexpr char BinaryMagic[4] = {'T', 'W', 'C', 'L'};
// The offsets follow each other without padding: four bytes of magic, then three 2-byte numbers,
// so the cells begin at byte 10.
constexpr std::size_t VersionOffset = 4;
constexpr std::size_t WidthOffset = 6;
constexpr std::size_t HeightOffset = 8;
constexpr std::size_t BinaryHeaderSize = 10;

std::size_t CellCountOf(std::int32_t width, std::int32_t height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}
// Rounded up to whole bytes: 8 cells take 1 byte, 9 cells take 2, none take 0.
std::size_t MaskBytes(std::size_t cells) { return (cells + 7) / 8; }

bool AllZero(const unsigned char* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// ---- The text form

constexpr std::string_view FormatName = "tarnwick-cells";
// Counted apart from ClipBinaryVersion: a change of one form does not touch the other.
constexpr std::int64_t JsonVersion = 1;

// One field of a layer in the text form: the bits [shift, shift + bits) of the layer's packed
// value (LayerValue). A counted field holds a reference (image + 1, 0 for none) and is shown as the
// image number, left out for none.
struct LayerField {
  std::string_view Key;  // "" for a layer given as one number
  int Shift;
  int Bits;
  // Shown as true when its bit is set and left out otherwise.
  bool Flag;
  bool Counted;

  // Bits has to stay below 32 for this shift to be defined; the widest field in the tables has 16,
  // which gives 65535.
  std::uint32_t Mask() const { return (1u << Bits) - 1; }
  // A counted field loses one value to "none": 15 bits hold up to 32767, which stands for image
  // 32766, the largest a text may give.
  std::int64_t Largest() const { return std::int64_t{Mask()} - (Counted ? 1 : 0); }
};

// The span only views its field table, so the table has to outlive the form; the constant arrays
// below do.
struct LayerForm {
  CellLayer Layer;
  std::span<const LayerField> Fields;
  // A plain layer is written as a bare number instead of an object, so its single field needs no
  // key.
  bool Plain() const { return Fields.size() == 1 && Fields[0].Key.empty(); }
};

constexpr LayerField BigTileFields[] = {{"", 0, 15, false, true}};
constexpr LayerField SmallTileFields[] = {{"", 0, 16, false, true}};
// Fields are written in table order, whatever their place in the value. Library 2 with image 7
// packs into (2 << 16) | 8 = 131080, the 8 being the image plus one.
constexpr LayerField ObjectFields[] = {{"library", 16, 8, false, false}, {"image", 0, 15, false, true}};
constexpr LayerField MarkFields[] = {{"back", 0, 1, true, false}, {"front", 1, 1, true, false}, {"extra", 2, 16, false, false}};
constexpr LayerField AnimationFields[] = {{"frames", 0, 7, false, false}, {"alpha", 7, 1, true, false}, {"tick", 8, 8, false, false}};
constexpr LayerField LightFields[] = {{"", 0, 8, false, false}};
constexpr LayerField DoorFields[] = {{"index", 0, 7, false, false}, {"core", 7, 1, true, false}, {"offset", 8, 8, false, false}};

// In the order of AllCellLayers.
constexpr LayerForm LayerForms[] = {
    {CellLayer::BigTile, BigTileFields},     {CellLayer::SmallTile, SmallTileFields},
    {CellLayer::Object, ObjectFields},       {CellLayer::Marks, MarkFields},
    {CellLayer::Animation, AnimationFields}, {CellLayer::Light, LightFields},
    {CellLayer::Door, DoorFields},
};
// ReadCellKey uses a layer's number as the index into LayerForms, so a new layer needs its entry
// at the matching position. This checks the count only, not the order.
static_assert(std::size(LayerForms) == CellLayerCount);

// The field's value as the text shows it, none when it is left out.
std::optional<std::int64_t> ShownField(const LayerField& field, std::uint32_t layerValue) {
  const std::uint32_t stored = (layerValue >> field.Shift) & field.Mask();
  // Leaving a zero out loses nothing, because the reader starts each layer value at 0.
  if (stored == 0) return std::nullopt;
  return field.Counted ? std::int64_t{stored} - 1 : std::int64_t{stored};
}

// Bits of the packed value from a value the text gave (already checked against Largest).
std::uint32_t StoredField(const LayerField& field, std::int64_t shown) {
  // The check beforehand matters because nothing is masked here: a door index of 128 would set bit
  // 7, which belongs to "core".
  return static_cast<std::uint32_t>(shown + (field.Counted ? 1 : 0)) << field.Shift;
}

// Appends JSON pieces to a string owned by the caller, which must outlive the writer. Keys are
// written without escaping, so they must not contain quotes, backslashes or control characters.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void Key(std::string_view key) {
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  void Number(std::int64_t value) {
    char digits[24];
    // The longest 64-bit number takes 20 characters with its sign, so 24 are enough and the error
    // code can be ignored.
    const auto [end, unused] = std::to_chars(std::begin(digits), std::end(digits), value);
    out_.append(digits, end);
  }
  void Field(const LayerField& field, std::int64_t value) {
    // The value is not looked at for a flag: Cell passes on only fields that ShownField found set,
    // so "false" is not written.
    if (field.Flag) {
      out_ += "true";
    } else {
      Number(value);
    }
  }
  // Writes x and y even when they are 0, so each layer after them can start with a comma. A held
  // cell whose layers are all empty still gets its object, {"x":1,"y":0}, which is what tells it
  // from a hole.
  void Cell(std::int32_t x, std::int32_t y, const MapCell& cell) {
    out_ += "{\"x\":";
    Number(x);
    out_ += ",\"y\":";
    Number(y);
    for (const LayerForm& form : LayerForms) {
      const std::uint32_t value = LayerValue(cell, form.Layer);
      if (value == 0) continue;
      out_ += ',';
      Key(CellLayerName(form.Layer));
      if (form.Plain()) {
        // The dereference relies on the one field covering the whole layer value: a nonzero value
        // then has a nonzero field.
        Field(form.Fields[0], *ShownField(form.Fields[0], value));
        continue;
      }
      out_ += '{';
      // Fields that are 0 are skipped, so the comma depends on whether one was written before, not
      // on the position in the table.
      bool first = true;
      for (const LayerField& field : form.Fields) {
        const std::optional<std::int64_t> shown = ShownField(field, value);
        if (!shown) continue;
        if (!first) out_ += ',';
        first = false;
        Key(field.Key);
        Field(field, *shown);
      }
      out_ += '}';
    }
    out_ += '}';
  }

 private:
  std::string& out_;
};


// A cell the text gave, placed once the size is known.
struct PlacedCell {
  std::int32_t X;
  std::int32_t Y;
  MapCell Cell;
};

// A key as a message may show it: short printable ASCII quoted, anything else only named.
std::string QuotedKey(std::string_view key) {
  constexpr std::size_t Longest = 40;
  // A quote or backslash would blur where the quoted key ends, since the message does not escape
  // it. The length is tested first, so a huge key is not scanned.
  const bool plain = key.size() <= Longest && std::all_of(key.begin(), key.end(), [](char c) {
                       return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
                     });
  return plain ? "\"" + std::string(key) + "\"" : "a key of " + std::to_string(key.size()) + " bytes";
}

// Outside text in a message: printable ASCII, cut short. The parser's reason quotes the token it
// stopped at, which may be of any length.
std::string PrintableCut(std::string text) {
  constexpr std::size_t Longest = 160;
  // Cutting comes before the replacement below, so only the kept part is walked. A cut through a
  // multi-byte character does no harm, as each of its bytes becomes '?' anyway.
  if (text.size() > Longest) text = text.substr(0, Longest) + "...";
  // Works for both kinds of char: bytes from 0x80 up are negative and below 0x20 where char is
  // signed, and above 0x7E where it is not.
  for (char& c : text)
    if (c < 0x20 || c > 0x7E) c = '?';
  return text;
}

// Follows the parser through the one form that is allowed and stops at the first event that
// does not fit it, naming the place.
class ClipJsonHandler : public StrictJsonSax {
 public:
  // Set by the event that stopped the parse, so it has a meaning only after sax_parse returned
  // false.
  const std::string& Problem() const { return problem_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  const std::vector<PlacedCell>& Cells() const { return cells_; }
  // Whether every key of the top object came.
  std::string MissingKey() const {
    // Reports the first absent key in the order of TopKeys. Closing the top object does not check
    // this, so the caller has to ask after a successful parse.
    for (std::size_t i = 0; i < std::size(TopKeys); ++i)
      if ((topSeen_ & (1u << i)) == 0) return std::string(TopKeys[i]);
    return {};
  }

  bool null() override { return Unexpected(); }
  bool boolean(bool value) override {
    // Only FieldValue is tested, as no plain layer in the table is a flag.
    if (expect_ != Expect::FieldValue || !Field().Flag) return Unexpected();
    // An explicit false is accepted and leaves the bit at 0, the same as leaving the key out.
    if (value) layerValue_ |= StoredField(Field(), 1);
    return AfterField();
  }
  // The parser reports any number with a fraction or exponent here, so 4.0 is refused where 4 is
  // read. Integers too large for 64 bits arrive here as well.
  bool number_float(number_float_t, const string_t&) override { return Unexpected(); }
  bool binary(binary_t&) override { return Unexpected(); }
  bool string(string_t& value) override {
    if (expect_ != Expect::TopValue || topKey_ != TopKey::Format) return Unexpected();
    if (value != FormatName) return Fail("\"format\" is not \"" + std::string(FormatName) + "\"");
    expect_ = Expect::TopKey;
    return true;
  }

  bool start_object(std::size_t) override {
    switch (expect_) {
      case Expect::Top:
        expect_ = Expect::TopKey;
        return true;
      case Expect::Cell:
        // A fresh cell and empty seen bits keep layers of the previous cell from leaking in. x_
        // and y_ may keep old values, because EndCell insists that both keys came.
        cell_ = MapCell{};
        cellSeen_ = 0;
        expect_ = Expect::CellKey;
        return true;
      case Expect::LayerValue:
        if (Form().Plain()) return Unexpected();
        fieldSeen_ = 0;
        expect_ = Expect::FieldKey;
        return true;
      default:
        return Unexpected();
    }
  }
  bool key(string_t& name) override {
    switch (expect_) {
      case Expect::TopKey: return ReadTopKey(name);
      case Expect::CellKey: return ReadCellKey(name);
      case Expect::FieldKey: return ReadFieldKey(name);
      default: return Unexpected();
    }
  }
  bool end_object() override {
    switch (expect_) {
      case Expect::TopKey:
        // No event is accepted after this state; missing keys are left to MissingKey.
        expect_ = Expect::Done;
        return true;
      case Expect::FieldKey:
        // The fields were gathered in layerValue_ and reach the cell in one go here. An empty
        // object stores 0, the same as not naming the layer.
        SetLayerValue(cell_, Form().Layer, layerValue_);
        expect_ = Expect::CellKey;
        return true;
      case Expect::CellKey:
        return EndCell();
      default:
        return Unexpected();
    }
  }
  bool start_array(std::size_t) override {
    if (expect_ != Expect::TopValue || topKey_ != TopKey::Cells) return Unexpected();
    // The same state covers the wait for the next cell and for the closing bracket; EndCell
    // returns to it after each cell.
    expect_ = Expect::Cell;
    return true;
  }
  bool end_array() override {
    if (expect_ != Expect::Cell) return Unexpected();
    expect_ = Expect::TopKey;
    return true;
  }

 protected:
  bool NotJson(const std::string& reason) override { return Fail("not JSON: " + PrintableCut(reason)); }

 private:
  // Each state names what must come next. The states that wait for a key also accept the end of
  // their object.
  enum class Expect { Top, TopKey, TopValue, Cell, CellKey, CellNumber, LayerValue, FieldKey, FieldValue, Done };
  // Must keep the order of TopKeys: ReadTopKey casts an index of that array to this type, and
  // Unexpected casts back to find the name.
  enum class TopKey { Format, Version, Width, Height, Cells };
  static constexpr std::string_view TopKeys[] = {"format", "version", "width", "height", "cells"};
  // The cell keys beside the layers', as bits of cellSeen_ after the seven layers.
  static constexpr int XBit = CellLayerCount;
  static constexpr int YBit = CellLayerCount + 1;
  // 999 x 999 = 998001 cells.
  static constexpr std::size_t MaxCells = std::size_t{MaxClipSide} * MaxClipSide;

  // The false goes back through the event method to the parser, which then stops, so the first
  // problem is the one reported.
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // cells_ grows only when a cell ends, so its size is the index of the cell being read: with
  // three finished, the message says cells[3].
  std::string CellPlace() const { return "cells[" + std::to_string(cells_.size()) + "]"; }
  std::string LayerPlace() const { return CellPlace() + "." + std::string(CellLayerName(Form().Layer)); }
  std::string FieldPlace() const {
    return Form().Plain() ? LayerPlace() : LayerPlace() + "." + std::string(Field().Key);
  }

  // The message is built from what the state was waiting for, not from what came, so any event
  // that does not fit can end here. It also serves numbers of the right kind but out of range.
  bool Unexpected() override {
    switch (expect_) {
      case Expect::TopValue: {
        const std::string key = "\"" + std::string(TopKeys[static_cast<std::size_t>(topKey_)]) + "\"";
        switch (topKey_) {
          case TopKey::Format: return Fail(key + ": expected the text \"" + std::string(FormatName) + "\"");
          case TopKey::Version: return Fail(key + ": expected " + std::to_string(JsonVersion));
          case TopKey::Cells: return Fail(key + ": expected a list of cells");
          case TopKey::Width:
          case TopKey::Height: return Fail(key + ": expected a whole number 1.." + std::to_string(MaxClipSide));
        }
        break;
      }
      case Expect::Cell:
      case Expect::CellKey: return Fail(CellPlace() + ": expected an object of a cell");
      case Expect::CellNumber:
        return Fail(CellPlace() + "." + (coordinate_ == XBit ? "x" : "y") + ": expected a whole number 0.." +
                    std::to_string(MaxClipSide - 1));
      case Expect::LayerValue:
        // A plain layer waits for its number in this state already, so it shares the range message
        // of a field.
        if (!Form().Plain()) return Fail(LayerPlace() + ": expected an object of its fields");
        [[fallthrough]];
      case Expect::FieldValue:
        if (Field().Flag) return Fail(FieldPlace() + ": expected true or false");
        return Fail(FieldPlace() + ": expected a whole number 0.." + std::to_string(Field().Largest()));
      case Expect::FieldKey: return Fail(LayerPlace() + ": expected an object of its fields");
      case Expect::Top:
      case Expect::TopKey:
      case Expect::Done: break;
    }
    return Fail("expected an object with the keys \"format\", \"version\", \"width\", \"height\" and \"cells\"");
  }

  bool ReadTopKey(std::string_view name) {
    for (std::size_t i = 0; i < std::size(TopKeys); ++i) {
      if (name != TopKeys[i]) continue;
      // The parser passes repeated keys on as they come; without the seen bits a later one would
      // silently replace the first.
      if ((topSeen_ & (1u << i)) != 0) return Fail("\"" + std::string(name) + "\" given twice");
      topSeen_ |= 1u << i;
      topKey_ = static_cast<TopKey>(i);
      expect_ = Expect::TopValue;
      return true;
    }
    return Fail("unexpected key " + QuotedKey(name) + " in the top object");
  }

  bool ReadCellKey(std::string_view name) {
    int bit = -1;
    if (name == "x") bit = XBit;
    if (name == "y") bit = YBit;
    if (const std::optional<CellLayer> layer = CellLayerNamed(name)) bit = static_cast<int>(*layer);
    if (bit < 0) return Fail(CellPlace() + ": unexpected key " + QuotedKey(name));
    if ((cellSeen_ & (1u << bit)) != 0) return Fail(CellPlace() + ": \"" + std::string(name) + "\" given twice");
    cellSeen_ |= 1u << bit;
    if (bit == XBit || bit == YBit) {
      coordinate_ = bit;
      expect_ = Expect::CellNumber;
      return true;
    }
    // The layer's number doubles as the index into LayerForms. field_ must go back to 0 because a
    // plain layer reads no field key, and Field() would otherwise index past its only entry.
    form_ = static_cast<std::size_t>(bit);
    field_ = 0;
    layerValue_ = 0;
    expect_ = Expect::LayerValue;
    return true;
  }

  bool ReadFieldKey(std::string_view name) {
    const std::span<const LayerField> fields = Form().Fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (name != fields[i].Key) continue;
      if ((fieldSeen_ & (1u << i)) != 0) return Fail(LayerPlace() + ": \"" + std::string(name) + "\" given twice");
      fieldSeen_ |= 1u << i;
      field_ = i;
      expect_ = Expect::FieldValue;
      return true;
    }
    return Fail(LayerPlace() + ": unexpected key " + QuotedKey(name));
  }

  bool Integer(std::int64_t value) override {
    switch (expect_) {
      case Expect::TopValue:
        return TopNumber(value);
      case Expect::CellNumber:
        // Checked against the largest side only, as the width and height may not have been read
        // yet; DecodeClipJson compares with the real size.
        if (value < 0 || value >= MaxClipSide) return Unexpected();
        (coordinate_ == XBit ? x_ : y_) = static_cast<std::int32_t>(value);
        expect_ = Expect::CellKey;
        return true;
      case Expect::LayerValue:
        if (!Form().Plain()) return Unexpected();
        [[fallthrough]];
      case Expect::FieldValue:
        if (Field().Flag || value < 0 || value > Field().Largest()) return Unexpected();
        // Combining with OR is enough: the value starts at 0 for each layer and the seen bits let
        // a field in only once.
        layerValue_ |= StoredField(Field(), value);
        return AfterField();
      default:
        return Unexpected();
    }
  }

  bool TopNumber(std::int64_t value) {
    switch (topKey_) {
      case TopKey::Version:
        if (value != JsonVersion) return Fail("\"version\": " + std::to_string(value) + " is not a version this editor reads");
        break;
      case TopKey::Width:
      case TopKey::Height:
        if (value < 1 || value > MaxClipSide) {
          // Too large a size gets a message of its own; 0 and negative numbers get the general one
          // with the range.
          if (value > MaxClipSide) return Fail("\"" + std::string(TopKeys[static_cast<std::size_t>(topKey_)]) + "\": " +
                                               std::to_string(value) + " is larger than a whole map");
          return Unexpected();
        }
        (topKey_ == TopKey::Width ? width_ : height_) = static_cast<std::int32_t>(value);
        break;
      default:
        return Unexpected();
    }
    expect_ = Expect::TopKey;
    return true;
  }

  // A plain layer's number ends the layer; a field goes back to its layer's keys.
  bool AfterField() {
    if (expect_ == Expect::LayerValue) {
      SetLayerValue(cell_, Form().Layer, layerValue_);
      expect_ = Expect::CellKey;
    } else {
      expect_ = Expect::FieldKey;
    }
    return true;
  }

  bool EndCell() {
    if ((cellSeen_ & (1u << XBit)) == 0) return Fail(CellPlace() + ": \"x\" is missing");
    if ((cellSeen_ & (1u << YBit)) == 0) return Fail(CellPlace() + ": \"y\" is missing");
    // Cells given twice are found only when they are placed after the parse, so this limit is what
    // keeps the list from growing with the text.
    if (cells_.size() == MaxCells) return Fail("more cells than a whole map holds");
    cells_.push_back(PlacedCell{x_, y_, cell_});
    expect_ = Expect::Cell;
    return true;
  }

  const LayerForm& Form() const { return LayerForms[form_]; }
  const LayerField& Field() const { return Form().Fields[field_]; }

  Expect expect_ = Expect::Top;
  TopKey topKey_ = TopKey::Format;
  unsigned topSeen_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<PlacedCell> cells_;
  MapCell cell_{};
  unsigned cellSeen_ = 0;
  int coordinate_ = XBit;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::size_t form_ = 0;
  std::size_t field_ = 0;
  unsigned fieldSeen_ = 0;
  std::uint32_t layerValue_ = 0;
  std::string problem_;
};

Result Refused(const std::string& reason) { return Result::Failure("not a piece of a map: " + reason); }

}  // namespace

std::string EncodeClipBinary(const CellClip& clip) {
  const std::size_t cells = CellCountOf(clip.Width(), clip.Height());
  // The buffer starts as zeros, so holes in the mask need no write. A 4 x 2 piece with 15-byte
  // cells takes 10 + 120 + 1 = 131 bytes.
  std::string bytes(BinaryHeaderSize + cells * sizeof(MapCell) + MaskBytes(cells), '\0');
  std::memcpy(bytes.data(), BinaryMagic, sizeof BinaryMagic);
  PutU16(bytes.data() + VersionOffset, ClipBinaryVersion);
  PutU16(bytes.data() + WidthOffset, static_cast<std::uint16_t>(clip.Width()));
  PutU16(bytes.data() + HeightOffset, static_cast<std::uint16_t>(clip.Height()));
  char* out = bytes.data() + BinaryHeaderSize;
  const std::size_t columnBytes = static_cast<std::size_t>(clip.Height()) * sizeof(MapCell);
  char* mask = out + cells * sizeof(MapCell);
  std::size_t index = 0;
  for (std::int32_t col = 0; col < clip.Width(); ++col) {
    // The clip stores a column in one run, so it is copied whole. A piece of height 0 skips the
    // call, since memcpy must not get a null pointer even for 0 bytes.
    if (columnBytes != 0) std::memcpy(out + static_cast<std::size_t>(col) * columnBytes, clip.Column(col), columnBytes);
    const std::uint8_t* holds = clip.HoldsColumn(col);
    // index runs on across columns, so a cell's bit is col * height + row: in a 4 x 2 piece cell
    // (2, 1) is bit 5 of the first mask byte.
    for (std::int32_t row = 0; row < clip.Height(); ++row, ++index)
      if (holds[row] != 0) mask[index / 8] = static_cast<char>(mask[index / 8] | (1 << (index % 8)));
  }
  return bytes;
}

Result DecodeClipBinary(std::string_view bytes, CellClip& clip) {
  // The length test has to come first: it covers the magic and the three numbers read below.
  if (bytes.size() < BinaryHeaderSize || std::memcmp(bytes.data(), BinaryMagic, sizeof BinaryMagic) != 0)
    return Refused("the data is of another program");
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint16_t version = GetU16(at + VersionOffset);
  if (version != ClipBinaryVersion)
    return Refused("version " + std::to_string(version) + " is not a version this editor reads");
  const std::int32_t width = GetU16(at + WidthOffset);
  const std::int32_t height = GetU16(at + HeightOffset);
  // The numbers can be up to 65535, so the limit is applied before the cell count and the clip's
  // memory are derived from them.
  if (width > MaxClipSide || height > MaxClipSide)
    return Refused("the size " + SizeText(width, height) + " is larger than a whole map");
  if (width == 0 || height == 0) return Refused("the size " + SizeText(width, height) + " holds no cell");
  const std::size_t cells = CellCountOf(width, height);
  // The length has to match exactly, which keeps all reads of cells and mask below inside the
  // data.
  const std::size_t expected = BinaryHeaderSize + cells * sizeof(MapCell) + MaskBytes(cells);
  if (bytes.size() != expected)
    return Refused(std::to_string(bytes.size()) + " bytes where a piece of " + SizeText(width, height) + " takes " +
                   std::to_string(expected));

  const unsigned char* cellBytes = at + BinaryHeaderSize;
  const unsigned char* mask = cellBytes + cells * sizeof(MapCell);
  // With 10 cells the second mask byte uses 2 bits and the other 6 must be 0. When the count
  // divides by 8 there is no spare byte, and reading mask[cells / 8] would run past the end.
  if (cells % 8 != 0 && (mask[cells / 8] >> (cells % 8)) != 0) return Refused("the mask has bits past the last cell");
  CellClip read(width, height);
  for (std::size_t index = 0; index < cells; ++index) {
    const unsigned char* record = cellBytes + index * sizeof(MapCell);
    // Undoes the column order of the encoder: at height 2, index 5 is column 2, row 1.
    const auto col = static_cast<std::int32_t>(index / static_cast<std::size_t>(height));
    const auto row = static_cast<std::int32_t>(index % static_cast<std::size_t>(height));
    const bool held = (mask[index / 8] >> (index % 8) & 1) != 0;
    if (!held) {
      // Data under a hole is refused rather than dropped.
      if (!AllZero(record, sizeof(MapCell)))
        return Refused("cell (" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the piece but not empty");
      continue;
    }
    if (record[sizeof(MapCell) - 1] != 0)
      return Refused("cell (" + std::to_string(col) + ", " + std::to_string(row) + ") has a last byte other than 0");
    MapCell cell;
    std::memcpy(&cell, record, sizeof cell);
    read.Put(col, row, cell);
  }
  // Reached only when all cells have passed.
  clip = std::move(read);
  return Result::Success();
}

std::string EncodeClipJson(const CellClip& clip) {
  std::string text;
  // The writer appends to this same string, so its output and the direct appends below fall in the
  // order of the calls.
  JsonWriter writer(text);
  text += "{\"format\":\"";
  text += FormatName;
  text += "\",\"version\":";
  writer.Number(JsonVersion);
  text += ",\"width\":";
  writer.Number(clip.Width());
  text += ",\"height\":";
  writer.Number(clip.Height());
  text += ",\"cells\":[";
  bool first = true;
  for (std::int32_t col = 0; col < clip.Width(); ++col)
    for (std::int32_t row = 0; row < clip.Height(); ++row) {
      // Holes are not listed; the reader takes any cell it was not given as one.
      if (!clip.Holds(col, row)) continue;
      text += first ? "\n" : ",\n";
      first = false;
      writer.Cell(col, row, clip.Cell(col, row));
    }
  text += "\n]}\n";
  return text;
}

Result DecodeClipJson(std::string_view text, CellClip& clip) {
  // Tested before parsing, so an oversized text costs no parse time or memory.
  if (text.size() > MaxClipJsonBytes)
    return Refused("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(MaxClipJsonBytes) + " of a whole map");
  ClipJsonHandler handler;
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &handler)) return Refused(handler.Problem());
  // Must come before the clip is made: a missing width or height would still be 0 there.
  if (const std::string missing = handler.MissingKey(); !missing.empty())
    return Refused("\"" + missing + "\" is missing");

  CellClip read(handler.Width(), handler.Height());
  const std::vector<PlacedCell>& cells = handler.Cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const PlacedCell& placed = cells[i];
    const std::string place = "cells[" + std::to_string(i) + "]: ";
    // Negative places were already refused by the handler, so only the upper bounds are left to
    // check.
    if (placed.X >= read.Width() || placed.Y >= read.Height())
      return Refused(place + "(" + std::to_string(placed.X) + ", " + std::to_string(placed.Y) + ") is outside the size " +
                     SizeText(read.Width(), read.Height()));
    // The clip starts without held cells, so one that is held already was put there by an earlier
    // entry.
    if (read.Holds(placed.X, placed.Y))
      return Refused(place + "(" + std::to_string(placed.X) + ", " + std::to_string(placed.Y) + ") is given twice");
    read.Put(placed.X, placed.Y, placed.Cell);
  }
  clip = std::move(read);
  return Result::Success();
}

}  // namespace tarnwick
