#include "core/objects/object_set_file.h"

#include <limits>
#include <optional>
#include <utility>

#include "core/util/file_access.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

// Old files numbered objects library x 10000 + image.
constexpr std::int64_t OldLibraryMultiplier = 10000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

bool IsAlphaTrue(std::string_view token) { return token == "t" || token == "T"; }

ObjectSetEntry ParseEntryLine(std::string_view line, bool newFormatSeen) {
  std::string rest(line);
  std::string token;
  const auto next = [&]() -> const std::string& {
    rest = SplitToken(rest, token, " ");
    return token;
  };
  const auto number = [&] { return ParseSetNumber(next(), 0, newFormatSeen); };
  const auto byte = [&] { return LowBits8(number()); };

  ObjectSetEntry entry;  // every field starts at zero
  entry.Dx = number();
  entry.Dy = number();
  entry.TileIndex = number();
  entry.ObjectRef = number();
  entry.Marks = byte();
  entry.Frames = byte();
  entry.Ticks = byte();
  entry.Alpha = IsAlphaTrue(next()) ? 1 : 0;
  entry.LightValue = byte();
  entry.DoorValue = byte();
  entry.DoorOffsetValue = byte();
  return entry;
}

void AppendEntryLine(std::string& out, const ObjectSetEntry& e) {
  const auto value = [&out](long long v) {
    out += std::to_string(v);
    out += ' ';
  };
  value(e.Dx);
  value(e.Dy);
  value(e.TileIndex);
  value(e.ObjectRef);
  value(e.Marks);
  value(e.Frames);
  value(e.Ticks);
  out += e.Alpha != 0 ? "t " : "f ";
  value(e.LightValue);
  value(e.DoorValue);
  value(e.DoorOffsetValue);
  out += "\r\n";
}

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

std::vector<ObjectSet> ParseObjectSets(std::string_view text) {
  std::vector<ObjectSet> sets;
  std::optional<ObjectSet> current;
  bool newFormatSeen = false;

  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    // CR LF ends one line; a CR or LF alone ends one too.
    start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);

    if (line == "NEW") {
      newFormatSeen = true;
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (current) sets.push_back(std::move(*current));
      current.emplace();
      continue;
    }
    if (!current) continue;  // before the first header
    current->Entries.push_back(ParseEntryLine(line, newFormatSeen));
  }
  if (current && !current->Entries.empty()) sets.push_back(std::move(*current));
  return sets;
}

std::string FormatObjectSets(const ObjectSetList& list) {
  std::string out = "NEW\r\n";
  const auto& slots = list.Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    out += '[';
    out += std::to_string(i);
    out += "]\r\n";
    for (const ObjectSetEntry& entry : slots[i]->Entries) AppendEntryLine(out, entry);
  }
  return out;
}

Result LoadObjectSets(ObjectSetList& list, const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return Result::Failure(std::filesystem::exists(file, error) ? "not a regular file" : "no such file");
  std::string bytes;
  if (Result read = ReadWholeFile(file, bytes); !read) return read;
  list.ReplaceAllSets(ParseObjectSets(bytes));
  list.SetModified(false);
  return Result::Success();
}

Result SaveObjectSets(ObjectSetList& list, const std::filesystem::path& file) {
  if (Result written = WriteFileAtomically(file, FormatObjectSets(list)); !written) return written;
  list.SetModified(false);
  return Result::Success();
}

Result LoadDefaultObjectSets(ObjectSetList& list, const std::filesystem::path& folder) {
  const std::filesystem::path wanted = folder.empty() ? std::filesystem::path(DefaultObjectSetFile)
                                                      : folder / DefaultObjectSetFile;
  const std::filesystem::path file = ResolveCaseInsensitive(wanted);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return Result::Success();
  return LoadObjectSets(list, file);
}

}  // namespace tarnwick
