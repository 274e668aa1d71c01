#include "cli/sets_json.h"

#include <bitset>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <streambuf>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/shown_text.h"
#include "core/util/strict_json_sax.h"

namespace tarnwick::cli {

namespace {

using Json = nlohmann::json;

// Output is handed to the stream in pieces of about this size.
constexpr std::size_t PieceBytes = 64 * 1024;

struct EntryField {
  enum class Kind { Wide, Byte, Flag };
  std::string_view key;
  Kind kind;
  std::int32_t ObjectSetEntry::*wide;
  std::uint8_t ObjectSetEntry::*narrow;
};

// The keys of an entry in the order they are printed, with the field each one fills.
constexpr EntryField EntryFields[] = {
    {"Dx", EntryField::Kind::Wide, &ObjectSetEntry::Dx, nullptr},
    {"Dy", EntryField::Kind::Wide, &ObjectSetEntry::Dy, nullptr},
    {"TileIndex", EntryField::Kind::Wide, &ObjectSetEntry::TileIndex, nullptr},
    {"ObjectRef", EntryField::Kind::Wide, &ObjectSetEntry::ObjectRef, nullptr},
    {"Frames", EntryField::Kind::Byte, nullptr, &ObjectSetEntry::Frames},
    {"Ticks", EntryField::Kind::Byte, nullptr, &ObjectSetEntry::Ticks},
    {"Alpha", EntryField::Kind::Flag, nullptr, &ObjectSetEntry::Alpha},
    {"LightValue", EntryField::Kind::Byte, nullptr, &ObjectSetEntry::LightValue},
    {"DoorValue", EntryField::Kind::Byte, nullptr, &ObjectSetEntry::DoorValue},
    {"DoorOffsetValue", EntryField::Kind::Byte, nullptr, &ObjectSetEntry::DoorOffsetValue},
    {"Marks", EntryField::Kind::Byte, nullptr, &ObjectSetEntry::Marks},
};
constexpr std::size_t FieldCount = std::size(EntryFields);

const char* Expectation(EntryField::Kind kind) {
  switch (kind) {
    case EntryField::Kind::Wide: return "expected an integer -2147483648..2147483647";
    case EntryField::Kind::Byte: return "expected an integer 0..255";
    case EntryField::Kind::Flag: return "expected true or false";
  }
  return "";
}

// Follows the parser through the one form that is allowed and stops at the first event that
// does not fit it. It never needs to look back, so it keeps only where it is and the entry it
// is filling.
class SetsJsonHandler : public StrictJsonSax {
 public:
  explicit SetsJsonHandler(ObjectSetWriter* writer) : writer_(writer) {}

  const std::string& Problem() const { return problem_; }

  bool null() override {
    if (expect_ != Expect::Slot) return Unexpected();
    ++slot_;  // an empty slot
    return true;
  }
  bool boolean(bool value) override {
    if (expect_ != Expect::FieldValue || Field().kind != EntryField::Kind::Flag) return Unexpected();
    entry_.*Field().narrow = value ? 1 : 0;
    expect_ = Expect::EntryKey;
    return true;
  }
  bool number_float(number_float_t, const string_t&) override { return Unexpected(); }
  bool string(string_t&) override { return Unexpected(); }
  bool binary(binary_t&) override { return Unexpected(); }

  bool start_object(std::size_t) override {
    if (expect_ == Expect::Top) {
      expect_ = Expect::TopKey;
      return true;
    }
    if (expect_ != Expect::Entry) return Unexpected();
    entry_ = ObjectSetEntry{};
    seen_.reset();
    expect_ = Expect::EntryKey;
    return true;
  }
  bool key(string_t& name) override {
    return expect_ == Expect::TopKey ? TopKey(name) : EntryKey(name);
  }
  bool end_object() override {
    if (expect_ == Expect::TopKey) {
      if (!seenSets_) return Fail("expected an object with the key \"sets\"");
      expect_ = Expect::Done;
      return true;
    }
    for (std::size_t i = 0; i < FieldCount; ++i)
      if (!seen_[i]) return Fail(EntryPlace() + ": missing \"" + std::string(EntryFields[i].key) + "\"");
    if (writer_ != nullptr) writer_->Entry(entry_);
    ++entryIndex_;
    expect_ = Expect::Entry;
    return !WriterFailed();
  }

  bool start_array(std::size_t) override {
    if (expect_ == Expect::SetsValue) {
      expect_ = Expect::Slot;
      return true;
    }
    if (expect_ != Expect::Slot) return Unexpected();
    if (writer_ != nullptr) writer_->Header(slot_);
    entryIndex_ = 0;
    expect_ = Expect::Entry;
    return !WriterFailed();
  }
  bool end_array() override {
    if (expect_ == Expect::Slot) {
      expect_ = Expect::TopKey;  // more keys of the top object may follow
    } else {
      ++slot_;
      expect_ = Expect::Slot;
    }
    return true;
  }

 protected:
  bool NotJson(const std::string& reason) override { return Fail("not JSON: " + reason); }

 private:
  // What the next event must be. The parser itself sees to it that keys come only inside
  // objects and that every list and object is closed.
  enum class Expect {
    Top,         // the top object
    TopKey,      // a key of the top object, or its end
    SetsValue,   // the list of sets
    Slot,        // a set, null, or the end of the list of sets
    Entry,       // an entry, or the end of its set
    EntryKey,    // a key of an entry, or its end
    FieldValue,  // the value of the key just read
    Done,
  };

  bool Fail(std::string problem) {
    problem_ = Shown(problem);
    return false;
  }

  bool Unexpected() override {
    switch (expect_) {
      case Expect::SetsValue:
        return Fail("sets: expected a list");
      case Expect::Slot:
        return Fail(SlotPlace() + ": expected a list of entries or null");
      case Expect::Entry:
      case Expect::EntryKey:
        return Fail(EntryPlace() + ": expected an object with the keys of an entry");
      case Expect::FieldValue:
        return Fail(EntryPlace() + "." + std::string(Field().key) + ": " + Expectation(Field().kind));
      case Expect::Top:
      case Expect::TopKey:
      case Expect::Done:
        break;
    }
    return Fail("expected an object with the key \"sets\"");
  }

  bool TopKey(const std::string& name) {
    if (name != "sets") {
      if (seenSets_) return Fail("unexpected key \"" + name + "\" beside \"sets\"");
      return Fail("expected an object with the key \"sets\", not \"" + name + "\"");
    }
    if (seenSets_) return Fail("\"sets\" given twice");
    seenSets_ = true;
    expect_ = Expect::SetsValue;
    return true;
  }

  bool EntryKey(const std::string& name) {
    for (std::size_t i = 0; i < FieldCount; ++i) {
      if (name != EntryFields[i].key) continue;
      if (seen_[i]) return Fail(EntryPlace() + ": \"" + name + "\" given twice");
      seen_[i] = true;
      field_ = i;
      expect_ = Expect::FieldValue;
      return true;
    }
    return Fail(EntryPlace() + ": unexpected key \"" + name + "\"");
  }

  bool Integer(std::int64_t value) override {
    if (expect_ != Expect::FieldValue) return Unexpected();
    const EntryField& field = Field();
    switch (field.kind) {
      case EntryField::Kind::Wide:
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
          return Unexpected();
        entry_.*field.wide = static_cast<std::int32_t>(value);
        break;
      case EntryField::Kind::Byte:
        if (value < 0 || value > 255) return Unexpected();
        entry_.*field.narrow = static_cast<std::uint8_t>(value);
        break;
      case EntryField::Kind::Flag:
        return Unexpected();
    }
    expect_ = Expect::EntryKey;
    return true;
  }

  const EntryField& Field() const { return EntryFields[field_]; }
  std::string SlotPlace() const { return "sets[" + std::to_string(slot_) + "]"; }
  std::string EntryPlace() const { return SlotPlace() + "[" + std::to_string(entryIndex_) + "]"; }
  bool WriterFailed() const { return writer_ != nullptr && writer_->Failed(); }

  ObjectSetWriter* writer_;
  Expect expect_ = Expect::Top;
  bool seenSets_ = false;
  std::size_t slot_ = 0;
  std::size_t entryIndex_ = 0;
  ObjectSetEntry entry_;
  std::bitset<FieldCount> seen_;
  std::size_t field_ = 0;
  std::string problem_;
};

}  // namespace

SetsJsonPrinter::SetsJsonPrinter(std::ostream& out) : out_(out) {
  pending_.reserve(PieceBytes + 512);
  pending_ += "{\"sets\":[";
}

void SetsJsonPrinter::BeginSet() {
  pending_ += anySet_ ? "],[" : "[";
  anySet_ = true;
  anyEntryInSet_ = false;
  FlushIfFull();
}

void SetsJsonPrinter::AddEntry(const ObjectSetEntry& entry) {
  pending_ += anyEntryInSet_ ? ",{" : "{";
  anyEntryInSet_ = true;
  for (std::size_t i = 0; i < FieldCount; ++i) {
    const EntryField& field = EntryFields[i];
    if (i != 0) pending_ += ',';
    pending_ += '"';
    pending_ += field.key;
    pending_ += "\":";
    switch (field.kind) {
      case EntryField::Kind::Wide: AppendDecimal(entry.*field.wide); break;
      case EntryField::Kind::Byte: AppendDecimal(entry.*field.narrow); break;
      case EntryField::Kind::Flag: pending_ += entry.*field.narrow != 0 ? "true" : "false"; break;
    }
  }
  pending_ += '}';
  FlushIfFull();
}

void SetsJsonPrinter::AppendDecimal(std::int32_t value) {
  char digits[16];
  const auto [end, unused] = std::to_chars(std::begin(digits), std::end(digits), value);
  pending_.append(digits, end);
}

bool SetsJsonPrinter::Finish() {
  if (anySet_) pending_ += ']';
  pending_ += "]}\n";
  Flush();
  out_.flush();
  return static_cast<bool>(out_);
}

void SetsJsonPrinter::FlushIfFull() {
  if (pending_.size() >= PieceBytes) Flush();
}

void SetsJsonPrinter::Flush() {
  // After a failed write the rest is dropped: the reader goes on, but nothing more is printed.
  if (out_) out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  pending_.clear();
}

namespace {

// The JSON text as the parser reads it, with every token kept to a bound: no number, key or text
// of the form is longer than a few digits, and the parser holds a token whole, so a token of
// megabytes would take as many megabytes. The text ends before a longer one.
class TokenBoundedBuffer : public std::streambuf {
 public:
  static constexpr std::size_t MaxTokenBytes = 1024;

  explicit TokenBoundedBuffer(std::istream& in) : in_(in), piece_(PieceBytes) {}
  // The byte offset of a token over the bound; none while there is none.
  std::optional<std::size_t> OverlongAt() const { return overlongAt_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (overlongAt_) return traits_type::eof();
    const std::streamsize got = in_.rdbuf()->sgetn(piece_.data(), static_cast<std::streamsize>(piece_.size()));
    if (got <= 0) return traits_type::eof();
    std::size_t passed = 0;
    while (passed < static_cast<std::size_t>(got) && !overlongAt_) Track(piece_[passed++]);
    if (overlongAt_) --passed;  // the byte that went over is not given
    if (passed == 0) return traits_type::eof();
    setg(piece_.data(), piece_.data(), piece_.data() + passed);
    return traits_type::to_int_type(*gptr());
  }

 private:
  static constexpr std::size_t PieceBytes = 64 * 1024;

  void Track(char c) {
    ++offset_;
    if (inText_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        inText_ = false;
        tokenBytes_ = 0;
        return;
      }
    } else if (c == '"') {
      inText_ = true;
      tokenBytes_ = 0;
      return;
    } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == ' ' || c == '\t' ||
               c == '\n' || c == '\r') {
      tokenBytes_ = 0;
      return;
    }
    if (++tokenBytes_ > MaxTokenBytes) overlongAt_ = offset_ - tokenBytes_;
  }

  std::istream& in_;
  std::vector<char> piece_;
  std::size_t offset_ = 0;
  std::size_t tokenBytes_ = 0;
  bool inText_ = false;
  bool escaped_ = false;
  std::optional<std::size_t> overlongAt_;
};

}  // namespace

std::string ReadSetsJson(std::istream& in, ObjectSetWriter* writer) {
  TokenBoundedBuffer bounded(in);
  std::istream boundedIn(&bounded);
  SetsJsonHandler handler(writer);
  Json::sax_parse(boundedIn, &handler);
  if (const std::optional<std::size_t> at = bounded.OverlongAt())
    return "not JSON of sets: a value at byte " + std::to_string(*at) + " is longer than " +
           std::to_string(TokenBoundedBuffer::MaxTokenBytes) + " bytes";
  return handler.Problem();
}

}  // namespace tarnwick::cli
