#include "core/objects/object_set_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

// Old files numbered objects library x 10000 + image.
constexpr std::int64_t OldLibraryMultiplier = 10000;
// SplitToken gives nothing for a text this long, so such a line reads as an all-zero entry.
constexpr std::size_t UnsplitLineLength = 20479;
// Files are read and written in pieces of about this size.
constexpr std::size_t PieceBytes = 64 * 1024;

// The whole text as a decimal signed 64-bit number (optional sign); none when it is not one.
std::optional<std::int64_t> ParseDecimal64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1u : 0u);
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // Two's complement negation done unsigned; the value fits a signed 64-bit number.
  return static_cast<std::int64_t>(negative ? ~magnitude + 1u : magnitude);
}

std::int32_t LowBits32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::uint8_t LowBits8(std::int32_t value) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value)); }

// What Trim removes: spaces and control characters.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

bool IsAlphaTrue(std::string_view token) { return token == "t" || token == "T"; }

// A decimal number within [low, high], written as the writer writes it (an optional sign).
bool DecimalWithin(std::string_view text, std::int64_t low, std::int64_t high) {
  const std::optional<std::int64_t> value = ParseDecimal64(text);
  return value && *value >= low && *value <= high;
}

// Whether an entry line holds its eleven values as a set file writes them, so that reading it
// lost nothing: the four wide numbers fit 32 bits, the bytes 0..255, Alpha "t" or "f".
bool EntryReadsAsWritten(std::string_view line) {
  constexpr std::int64_t WideLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t WideHigh = std::numeric_limits<std::int32_t>::max();
  constexpr int Values = 11;
  constexpr int AlphaValue = 7;
  constexpr int WideValues = 4;
  std::string_view rest = line;
  std::string_view token;
  for (int value = 0; value < Values; ++value) {
    rest = SplitToken(rest, token, " ");
    if (value == AlphaValue) {
      if (token != "t" && token != "T" && token != "f" && token != "F") return false;
    } else if (!DecimalWithin(token, value < WideValues ? WideLow : 0, value < WideValues ? WideHigh : 255)) {
      return false;
    }
  }
  rest = SplitToken(rest, token, " ");
  return token.empty();
}

ObjectSetEntry ParseEntryLine(std::string_view line, bool newFormatSeen) {
  std::string_view rest = line;
  std::string_view token;
  const auto next = [&] {
    rest = SplitToken(rest, token, " ");
    return token;
  };
  const auto number = [&] { return ParseSetNumber(next(), 0, newFormatSeen); };
  const auto byte = [&] { return LowBits8(number()); };

  // Every field starts at zero, which is also what an empty token reads as: once the line has
  // run out, every token left is empty and the fields after it are not read.
  ObjectSetEntry entry;
  const auto more = [&] { return !rest.empty(); };
  entry.Dx = number();
  if (more()) entry.Dy = number();
  if (more()) entry.TileIndex = number();
  if (more()) entry.ObjectRef = number();
  if (more()) entry.Marks = byte();
  if (more()) entry.Frames = byte();
  if (more()) entry.Ticks = byte();
  if (more()) entry.Alpha = IsAlphaTrue(next()) ? 1 : 0;
  if (more()) entry.LightValue = byte();
  if (more()) entry.DoorValue = byte();
  if (more()) entry.DoorOffsetValue = byte();
  return entry;
}

template <typename Integer>
void AppendDecimal(std::string& out, Integer value) {
  char digits[24];
  const auto [end, unused] = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, end);
}

void WriteSlots(const ObjectSetList& list, ObjectSetWriter& writer) {
  list.Store().ForEachSlot([&writer](std::size_t slot, const std::optional<PackedEntries>& entries) {
    if (!entries || writer.Failed()) return;
    writer.Header(slot);
    for (const ObjectSetEntry& entry : *entries) writer.Entry(entry);
  });
}

class SetCollector : public ObjectSetVisitor {
 public:
  void BeginSet() override { sets_.emplace_back(); }
  void AddEntry(const ObjectSetEntry& entry) override { sets_.back().Entries.push_back(entry); }
  std::vector<ObjectSet> Take() { return std::move(sets_); }

 private:
  std::vector<ObjectSet> sets_;
};

// Whether a file's sets are within the limits of a list: no more sets than the grid has rows,
// no more entries in a set than may be unpacked.
class SetLimits {
 public:
  void BeginSet() {
    ++sets_;
    entries_ = 0;
  }
  void AddEntry() {
    if (++entries_ > MaxSetEntries && !largeSet_) largeSet_ = sets_ - 1;
  }
  Result Check() const {
    if (sets_ > MaxObjectSets) return Result::Failure("more than " + std::to_string(MaxObjectSets) + " object sets");
    if (largeSet_)
      return Result::Failure("set " + std::to_string(*largeSet_) + " has more than " + std::to_string(MaxSetEntries) +
                             " entries");
    return Result::Success();
  }

 private:
  std::size_t sets_ = 0;
  std::size_t entries_ = 0;
  std::optional<std::size_t> largeSet_;  // the first set with too many entries
};

// How many bytes a store of a file's sets takes, and whether the file is within the limits.
class StoreSizer : public ObjectSetVisitor {
 public:
  void BeginSet() override {
    EndSet();
    inSet_ = true;
    limits_.BeginSet();
  }
  void AddEntry(const ObjectSetEntry& entry) override {
    entryBytes_ += PackedSize(entry);
    limits_.AddEntry();
  }
  std::size_t Bytes() {
    EndSet();
    return bytes_;
  }
  Result Limits() const { return limits_.Check(); }

 private:
  void EndSet() {
    if (inSet_) bytes_ += PackedSlotSize(entryBytes_);
    inSet_ = false;
    entryBytes_ = 0;
  }

  SetLimits limits_;
  std::size_t bytes_ = 0;
  std::size_t entryBytes_ = 0;
  bool inSet_ = false;
};

// Packs a file's sets straight into a store allocated once at the size counted before. The
// count is only a guide: a file that changed since is still read as it is now, and its limits
// are checked again.
class StoreBuilder : public ObjectSetVisitor {
 public:
  explicit StoreBuilder(std::size_t bytes) { store_.Reserve(bytes); }
  void BeginSet() override {
    limits_.BeginSet();
    store_.AppendSet();
  }
  void AddEntry(const ObjectSetEntry& entry) override {
    limits_.AddEntry();
    store_.AppendEntry(entry);
  }
  Result Limits() const { return limits_.Check(); }
  ObjectSetStore Take() {
    store_.FinishAppending();
    return std::move(store_);
  }

 private:
  SetLimits limits_;
  ObjectSetStore store_;
};

}  // namespace

std::int32_t ParseSetNumber(std::string_view text, std::int32_t def, bool newFormatSeen) {
  if (newFormatSeen) return ParseIntDef(text, def);
  if (text.empty()) return def;
  const char first = text.front();
  if (!IsDigit(first) && first != '+' && first != '-') return def;
  const std::optional<std::int64_t> parsed = ParseDecimal64(text);
  if (!parsed) return def;
  const std::int64_t v = LowBits32(*parsed);
  // Truncating division and remainder, in 64 bits; the result keeps its low 32 bits.
  return LowBits32(v % OldLibraryMultiplier + (v / OldLibraryMultiplier) * 65535);
}

void ObjectSetReader::Feed(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // CR LF ends one line; a CR or LF alone ends one too.
    if (afterCr_) {
      afterCr_ = false;
      if (bytes[at] == '\n') {
        ++at;
        continue;
      }
    }
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    if (end == bytes.size()) {
      Hold(bytes.substr(at));
      return;
    }
    EndLine(bytes.substr(at, end - at));
    afterCr_ = bytes[end] == '\r';
    at = end + 1;
    ++lineNumber_;
  }
}

void ObjectSetReader::Hold(std::string_view part) {
  for (const char c : part) {
    if (overlong_) return;
    if (IsBlank(c)) {
      if (!line_.empty() && line_.size() + blanks_.size() < UnsplitLineLength) blanks_ += c;
      continue;
    }
    if (line_.size() + blanks_.size() + 1 >= UnsplitLineLength) {
      overlong_ = true;
      return;
    }
    line_ += blanks_;
    blanks_.clear();
    line_ += c;
  }
}

void ObjectSetReader::EndLine(std::string_view tail) {
  if (line_.empty()) {
    // The whole line lies in one piece: read it where it is.
    const std::string_view line = Trimmed(tail);
    overlong_ = line.size() >= UnsplitLineLength;
    ReadLine(line);
  } else {
    Hold(tail);
    ReadLine(line_);
    line_.clear();
    blanks_.clear();
  }
  overlong_ = false;
}

void ObjectSetReader::NoteProblem() {
  ++problems_.Count;
  if (problems_.Lines.size() < SetFileProblems::MaxNamedLines) problems_.Lines.push_back(lineNumber_);
}

void ObjectSetReader::ReadLine(std::string_view line) {
  // An overlong line keeps only its start, which may look like "NEW".
  if (line == "NEW" && !overlong_) {
    newFormatSeen_ = true;
    return;
  }
  if (line.empty()) return;
  if (line.front() == '[') {
    // The set before is kept even without entries: a header follows it.
    if (inSet_ && !setAnnounced_) visitor_.BeginSet();
    inSet_ = true;
    setAnnounced_ = false;
    return;
  }
  if (!inSet_) {
    NoteProblem();  // before the first header: skipped
    return;
  }
  if (!setAnnounced_) {
    visitor_.BeginSet();
    setAnnounced_ = true;
  }
  if (overlong_ || !EntryReadsAsWritten(line)) NoteProblem();
  visitor_.AddEntry(overlong_ ? ObjectSetEntry{} : ParseEntryLine(line, newFormatSeen_));
}

void ObjectSetReader::Finish() {
  // A saved file ends its last line; text after the last line end was cut short.
  if (!line_.empty() || overlong_) problems_.EndsInsideLine = lineNumber_;
  EndLine({});
  afterCr_ = false;
}

Result ReadObjectSetFile(const std::filesystem::path& file, ObjectSetVisitor& visitor, SetFileProblems* problems) {
  UniqueFd opened;
  if (Result result = OpenRegularFile(file, opened); !result) return result;
  ObjectSetReader reader(visitor);
  std::string piece(PieceBytes, '\0');
  for (;;) {
    const ssize_t got = ::read(opened.Get(), piece.data(), piece.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return Result::Failure(std::strerror(errno));
    }
    if (got == 0) break;
    reader.Feed(std::string_view(piece.data(), static_cast<std::size_t>(got)));
  }
  reader.Finish();
  if (problems != nullptr) *problems = reader.Problems();
  return Result::Success();
}

std::vector<ObjectSet> ParseObjectSets(std::string_view text) {
  SetCollector collector;
  ObjectSetReader reader(collector);
  reader.Feed(text);
  reader.Finish();
  return collector.Take();
}

ObjectSetWriter::ObjectSetWriter(ByteSink sink) : sink_(std::move(sink)) {
  pending_.reserve(PieceBytes + 256);
  pending_ += "NEW\r\n";
}

void ObjectSetWriter::Header(std::size_t slotIndex) {
  if (Failed()) return;
  pending_ += '[';
  AppendDecimal(pending_, slotIndex);
  pending_ += "]\r\n";
  FlushIfFull();
}

void ObjectSetWriter::Entry(const ObjectSetEntry& e) {
  if (Failed()) return;
  const auto value = [this](auto v) {
    AppendDecimal(pending_, v);
    pending_ += ' ';
  };
  value(e.Dx);
  value(e.Dy);
  value(e.TileIndex);
  value(e.ObjectRef);
  value(e.Marks);
  value(e.Frames);
  value(e.Ticks);
  pending_ += e.Alpha != 0 ? "t " : "f ";
  value(e.LightValue);
  value(e.DoorValue);
  value(e.DoorOffsetValue);
  pending_ += "\r\n";
  FlushIfFull();
}

void ObjectSetWriter::FlushIfFull() {
  if (pending_.size() >= PieceBytes) Flush();
}

void ObjectSetWriter::Flush() {
  if (Failed() || pending_.empty()) return;
  status_ = sink_(pending_);
  pending_.clear();
}

Result ObjectSetWriter::Finish() {
  Flush();
  return status_;
}

std::string FormatObjectSets(const ObjectSetList& list) {
  std::string text;
  ObjectSetWriter writer([&text](std::string_view piece) {
    text += piece;
    return Result::Success();
  });
  WriteSlots(list, writer);
  static_cast<void>(writer.Finish());  // appending to a string does not fail
  return text;
}

Result LoadObjectSets(ObjectSetList& list, const std::filesystem::path& file, SetFileProblems* problems) {
  try {
    // Read twice: first counting, so that the store is allocated once at its size. Grown step
    // by step it would need up to three times that while it grows.
    StoreSizer sizer;
    if (Result counted = ReadObjectSetFile(file, sizer); !counted) return counted;
    if (Result within = sizer.Limits(); !within) return within;
    StoreBuilder builder(sizer.Bytes());
    if (Result read = ReadObjectSetFile(file, builder, problems); !read) return read;
    if (Result within = builder.Limits(); !within) return within;
    list.ReplaceAllSlots(builder.Take());
  } catch (const std::bad_alloc&) {
    return Result::Failure("too large to read into memory");
  }
  list.SetModified(false);
  return Result::Success();
}

Result SaveObjectSets(ObjectSetList& list, const std::filesystem::path& file) {
  const ByteSource source = [&list](const ByteSink& sink) {
    try {
      ObjectSetWriter writer(sink);
      WriteSlots(list, writer);
      return writer.Finish();
    } catch (const std::bad_alloc&) {
      return Result::Failure("out of memory");
    }
  };
  if (Result written = WriteFileAtomically(file, source); !written) return written;
  list.SetModified(false);
  return Result::Success();
}

Result LoadDefaultObjectSets(ObjectSetList& list, const std::filesystem::path& folder, SetFileProblems* problems) {
  const std::filesystem::path wanted = folder.empty() ? std::filesystem::path(DefaultObjectSetFile)
                                                      : folder / DefaultObjectSetFile;
  const std::filesystem::path file = ResolveCaseInsensitive(wanted);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return Result::Success();
  return LoadObjectSets(list, file, problems);
}

}  // namespace tarnwick
