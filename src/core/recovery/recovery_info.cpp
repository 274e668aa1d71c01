/*
 * Turns a RecoveryInfo into JSON text and reads such text back with its fields checked. Writing
 * runs through RecoveryInfoJson, which has IsoUtcText format the time. Reading runs from
 * ReadRecoveryInfo, which fetches the bytes, to ParseRecoveryInfo, which calls ParseIsoUtcText
 * and, when segments are present, ParseSegments. The two field readers, Text and Int32, share a
 * problem string that starts empty and is tested once after a group of reads, so a later problem
 * replaces an earlier one. The caller's RecoveryInfo is assigned only after the whole text has
 * passed.
 */
#include "core/recovery/recovery_info.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/segments/segment_names.h"
#include "core/util/file_access.h"

namespace tarnwick {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t MsPerDay = 86'400'000;

// A whole number of `digits` digits at `at`, nothing else.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  // The calls here ask for at most four digits, so the value stays far inside an int.
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// An empty return value does not tell failure from a text that is really empty; only `problem`
// does. It is left alone on success, so an earlier field's problem survives later good reads.
std::string Text(const Json& object, const char* key, std::string& problem) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    problem = std::string("\"") + key + "\" is missing or not a text";
    return {};
  }
  return found->get<std::string>();
}

// A whole number that fits 32 bits.
std::int32_t Int32(const Json& object, const char* key, std::string& problem) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) {
    problem = std::string("\"") + key + "\" is missing or not a whole number";
    return 0;
  }
  constexpr std::int64_t Low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t High = std::numeric_limits<std::int32_t>::max();
  // The parser holds non-negative numbers as unsigned, and those must be compared as unsigned:
  // 18446744073709551615 read as a signed 64-bit number would be -1 and seem to fit.
  const bool fits = found->is_number_unsigned() ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(High)
                                                : found->get<std::int64_t>() >= Low && found->get<std::int64_t>() <= High;
  if (!fits) {
    problem = std::string("\"") + key + "\" is out of range";
    return 0;
  }
  return static_cast<std::int32_t>(found->get<std::int64_t>());
}

// Sizes are checked before any element is read. A wrong element found midway leaves `names` partly
// filled, so the caller must drop it on false.
bool ParseNames(const Json& value, SegmentPlan::Names& names) {
  if (!value.is_array() || value.size() != SegmentPlan::WindowSize) return false;
  for (std::size_t i = 0; i < SegmentPlan::WindowSize; ++i) {
    const Json& rows = value[i];
    if (!rows.is_array() || rows.size() != SegmentPlan::WindowSize) return false;
    for (std::size_t j = 0; j < SegmentPlan::WindowSize; ++j) {
      if (!rows[j].is_string()) return false;
      names[i][j] = rows[j].get<std::string>();
    }
  }
  return true;
}

// Fills `window` while checking, so a failure leaves it half written; ParseRecoveryInfo therefore
// hands in a local one and keeps it only on success.
Result ParseSegments(const Json& object, RecoveredSegmentWindow& window) {
  if (!object.is_object()) return Result::Failure("\"segments\" is not an object");
  std::string problem;
  window.PlanFolder = Text(object, "planFolder", problem);
  window.Ident = Text(object, "ident", problem);
  window.Columns = Int32(object, "columns", problem);
  window.Rows = Int32(object, "rows", problem);
  window.LeftColumn = Int32(object, "leftColumn", problem);
  window.TopRow = Int32(object, "topRow", problem);
  if (!problem.empty()) return Result::Failure("segments: " + problem);
  if (window.Columns < 1 || window.Rows < 1) return Result::Failure("segments: a plan has 1 to 900 columns and rows");
  if (Result counts = CheckPlanCounts(window.Columns, window.Rows); !counts) return counts;
  // Both counts are known to be at least 1 here. Positions count from 0 and only the window's
  // top-left corner is tested: with 5 columns, LeftColumn may be 0 to 4.
  if (window.LeftColumn < 0 || window.LeftColumn >= window.Columns || window.TopRow < 0 || window.TopRow >= window.Rows)
    return Result::Failure("segments: the window lies outside the plan");
  const auto names = object.find("names");
  if (names == object.end() || !ParseNames(*names, window.Names))
    return Result::Failure("segments: \"names\" is not 3 x 3 texts");
  return Result::Success();
}

}  // namespace

std::string IsoUtcText(std::int64_t ms) {
  // Division rounds towards zero, so times before 1970 are shifted first to round down and keep
  // ofDay within 0 to MsPerDay - 1. For ms = -1 this gives day -1 and ofDay 86399999, which is
  // 1969-12-31T23:59:59.999Z; plain division would give day 0 and a negative time of day.
  const std::int64_t days = (ms >= 0 ? ms : ms - (MsPerDay - 1)) / MsPerDay;
  const std::int64_t ofDay = ms - days * MsPerDay;
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  char text[48];
  // Each unit is divided out and then reduced by the next larger one: ofDay 53429123 gives hour
  // 14, minute 890 % 60 = 50, second 53429 % 60 = 29 and 123 milliseconds.
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(ofDay / 3'600'000), static_cast<int>(ofDay / 60'000 % 60),
                static_cast<int>(ofDay / 1000 % 60), static_cast<int>(ofDay % 1000));
  return text;
}

std::optional<std::int64_t> ParseIsoUtcText(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss, then .zzz or nothing, then Z.
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  // The digit tests must come first: once `second` has a value the text holds at least 19
  // characters, so the separators can be indexed without a further length check.
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  std::size_t at = 19;
  int millisecond = 0;
  if (at < text.size() && text[at] == '.') {
    const auto ms = Digits(text, at + 1, 3);
    if (!ms) return std::nullopt;
    millisecond = *ms;
    // Steps over the point and its three digits, from 19 to 23, where the Z must stand.
    at += 4;
  }
  // The length is compared first, so text[at] is not read when the text has ended. The same test
  // refuses anything after the Z.
  if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
  // Digits cannot yield negative numbers, so only upper limits are needed for the time. Month and
  // day are left to date.ok(), which knows month lengths and leap years and refuses 2023-02-29. A
  // leap second written as 60 is refused too.
  if (*year < 1 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) return std::nullopt;
  const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
  // The seconds of the day reach at most 86399 and fit an int; the 64-bit 1000 widens them before
  // they become milliseconds.
  return days * MsPerDay + ((*hour * 60 + *minute) * 60 + *second) * std::int64_t{1000} + millisecond;
}

std::string RecoveryInfoJson(const RecoveryInfo& info) {
  Json root = {{"fileName", info.FileName}, {"mapName", info.MapName}, {"writtenAt", IsoUtcText(info.WrittenAtMs)}};
  // Without segments the key is left out altogether, which ParseRecoveryInfo reads back as no
  // segments.
  if (info.Segments) {
    const RecoveredSegmentWindow& window = *info.Segments;
    Json names = Json::array();
    // The first index of Names picks the inner array, the same order in which ParseNames fills
    // names[i][j].
    for (const auto& column : window.Names) names.push_back(column);
    root["segments"] = {{"planFolder", window.PlanFolder}, {"ident", window.Ident},
                        {"columns", window.Columns},       {"rows", window.Rows},
                        {"leftColumn", window.LeftColumn}, {"topRow", window.TopRow},
                        {"names", names}};
  }
  // Names that are not UTF-8 are written with replacement characters rather than not at all.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result ParseRecoveryInfo(std::string_view json, RecoveryInfo& info) {
  if (json.size() > MaxRecoveryInfoBytes)
    return Result::Failure("larger than " + std::to_string(MaxRecoveryInfoBytes) + " bytes");
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw, so it
  // can be reported as a Result.
  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) return Result::Failure("not JSON");
  if (!root.is_object()) return Result::Failure("not a JSON object");
  RecoveryInfo parsed;
  std::string problem;
  parsed.FileName = Text(root, "fileName", problem);
  parsed.MapName = Text(root, "mapName", problem);
  const std::string writtenAt = Text(root, "writtenAt", problem);
  if (!problem.empty()) return Result::Failure(problem);
  const std::optional<std::int64_t> time = ParseIsoUtcText(writtenAt);
  if (!time) return Result::Failure("\"writtenAt\" names no time");
  parsed.WrittenAtMs = *time;
  // Only an absent key means no segments; a key holding null goes to ParseSegments and fails as
  // not an object.
  if (const auto segments = root.find("segments"); segments != root.end()) {
    RecoveredSegmentWindow window;
    if (Result read = ParseSegments(*segments, window); !read) return read;
    parsed.Segments = std::move(window);
  }
  info = std::move(parsed);
  return Result::Success();
}

Result ReadRecoveryInfo(const std::filesystem::path& path, RecoveryInfo& info) {
  UniqueFd file;
  if (Result opened = OpenRegularFileNoFollow(path, file); !opened) return opened;
  std::string bytes;
  // Uses the same limit as ParseRecoveryInfo, so the size is bounded while reading and not just
  // once the bytes are in memory.
  if (Result read = ReadBounded(file, MaxRecoveryInfoBytes, bytes); !read) return read;
  return ParseRecoveryInfo(bytes, info);
}

}  // namespace tarnwick
