#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"
#include "core/util/file_access.h"

namespace tarnwick::cli {

namespace {

using Json = nlohmann::ordered_json;

// The eleven keys of an entry, in the order they are printed.
constexpr const char* EntryKeys[] = {"Dx",         "Dy",        "TileIndex", "ObjectRef",       "Frames", "Ticks",
                                     "Alpha",      "LightValue", "DoorValue", "DoorOffsetValue", "Marks"};

Json EntryJson(const ObjectSetEntry& e) {
  Json entry = Json::object();
  entry["Dx"] = e.Dx;
  entry["Dy"] = e.Dy;
  entry["TileIndex"] = e.TileIndex;
  entry["ObjectRef"] = e.ObjectRef;
  entry["Frames"] = e.Frames;
  entry["Ticks"] = e.Ticks;
  entry["Alpha"] = e.Alpha != 0;
  entry["LightValue"] = e.LightValue;
  entry["DoorValue"] = e.DoorValue;
  entry["DoorOffsetValue"] = e.DoorOffsetValue;
  entry["Marks"] = e.Marks;
  return entry;
}

Json ListJson(const ObjectSetList& list) {
  Json sets = Json::array();
  for (const auto& slot : list.Slots()) {
    if (!slot) {
      sets.push_back(nullptr);
      continue;
    }
    Json entries = Json::array();
    for (const ObjectSetEntry& e : slot->Entries) entries.push_back(EntryJson(e));
    sets.push_back(std::move(entries));
  }
  Json top = Json::object();
  top["sets"] = std::move(sets);
  return top;
}

// An integer of JSON within low..high; none for anything else (fractions, strings, too big).
std::optional<std::int64_t> IntegerIn(const Json& value, std::int64_t low, std::int64_t high) {
  std::int64_t v = 0;
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(high)) return std::nullopt;
    v = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    v = value.get<std::int64_t>();
  } else {
    return std::nullopt;
  }
  if (v < low || v > high) return std::nullopt;
  return v;
}

// Reads one entry; answers "" or what is wrong, after `place`.
std::string ReadEntry(const Json& value, const std::string& place, ObjectSetEntry& e) {
  if (!value.is_object()) return place + ": expected an object with the keys of an entry";
  for (const char* key : EntryKeys)
    if (!value.contains(key)) return place + ": missing \"" + key + "\"";
  for (const auto& [key, unused] : value.items()) {
    bool known = false;
    for (const char* wanted : EntryKeys) known |= key == wanted;
    if (!known) return place + ": unexpected key \"" + key + "\"";
  }

  std::string problem;
  const auto wide = [&](const char* key, std::int32_t& field) {
    if (!problem.empty()) return;
    const auto v = IntegerIn(value[key], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!v)
      problem = place + "." + key + ": expected an integer -2147483648..2147483647";
    else
      field = static_cast<std::int32_t>(*v);
  };
  const auto byte = [&](const char* key, std::uint8_t& field) {
    if (!problem.empty()) return;
    const auto v = IntegerIn(value[key], 0, 255);
    if (!v)
      problem = place + "." + key + ": expected an integer 0..255";
    else
      field = static_cast<std::uint8_t>(*v);
  };
  wide("Dx", e.Dx);
  wide("Dy", e.Dy);
  wide("TileIndex", e.TileIndex);
  wide("ObjectRef", e.ObjectRef);
  byte("Frames", e.Frames);
  byte("Ticks", e.Ticks);
  if (problem.empty()) {
    if (!value["Alpha"].is_boolean()) return place + ".Alpha: expected true or false";
    e.Alpha = value["Alpha"].get<bool>() ? 1 : 0;
  }
  byte("LightValue", e.LightValue);
  byte("DoorValue", e.DoorValue);
  byte("DoorOffsetValue", e.DoorOffsetValue);
  byte("Marks", e.Marks);
  return problem;
}

// Fills `list` from the JSON form; answers "" or the first place that does not fit it.
std::string ReadList(const Json& top, ObjectSetList& list) {
  if (!top.is_object() || !top.contains("sets")) return "expected an object with the key \"sets\"";
  for (const auto& [key, unused] : top.items())
    if (key != "sets") return "unexpected key \"" + key + "\" beside \"sets\"";
  const Json& sets = top["sets"];
  if (!sets.is_array()) return "sets: expected a list";
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string place = "sets[" + std::to_string(i) + "]";
    const Json& slot = sets[i];
    if (slot.is_null()) {
      list.InsertEmptySlot(list.Count());
      continue;
    }
    if (!slot.is_array()) return place + ": expected a list of entries or null";
    ObjectSet set;
    set.Entries.resize(slot.size());
    for (std::size_t j = 0; j < slot.size(); ++j)
      if (std::string problem = ReadEntry(slot[j], place + "[" + std::to_string(j) + "]", set.Entries[j]);
          !problem.empty())
        return problem;
    list.ReplaceObjectSet(list.Count(), std::move(set));
  }
  return {};
}

int PrintSets(const std::string& path, std::ostream& out, std::ostream& err) {
  ObjectSetList list;
  if (const Result loaded = LoadObjectSets(list, path); !loaded) return FileError(err, path, loaded.Reason());
  out << ListJson(list).dump() << "\n";
  return ExitOk;
}

int SetsFromJson(const std::string& in, const std::string& outPath, std::ostream& err) {
  std::string text;
  std::error_code error;
  if (!std::filesystem::is_regular_file(in, error))
    return FileError(err, in, std::filesystem::exists(in, error) ? "not a regular file" : "no such file");
  if (const Result read = ReadWholeFile(in, text); !read) return FileError(err, in, read.Reason());

  Json top;
  try {
    top = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Without the library's "[json.exception...] " tag.
    std::string what = e.what();
    if (const std::size_t tag = what.find("] "); !what.empty() && what.front() == '[' && tag != std::string::npos)
      what.erase(0, tag + 2);
    err << "tarnwick-cli: " << in << ": not JSON: " << what << "\n";
    return ExitUsage;
  }
  ObjectSetList list;
  if (const std::string problem = ReadList(top, list); !problem.empty()) {
    err << "tarnwick-cli: " << in << ": " << problem << "\n";
    return ExitUsage;
  }
  if (const Result saved = SaveObjectSets(list, outPath); !saved) return FileError(err, outPath, saved.Reason());
  return ExitOk;
}

}  // namespace

int RunSets(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json"}, {"--from-json", "-o"}, parsed); !problem.empty())
    return UsageError(err, "sets", problem);
  if (parsed.Values.count("--from-json")) {
    if (parsed.Has("--json") || !parsed.Positional.empty())
      return UsageError(err, "sets", "--from-json takes no set file and no --json");
    const std::string outPath = parsed.ValueOr("-o", "");
    if (outPath.empty()) return UsageError(err, "sets", "no output set file given (-o OUT.set)");
    return SetsFromJson(parsed.Values["--from-json"], outPath, err);
  }
  if (parsed.Values.count("-o")) return UsageError(err, "sets", "-o goes with --from-json");
  if (parsed.Positional.size() != 1)
    return UsageError(err, "sets", parsed.Positional.empty() ? "no set file given" : "takes one set file");
  if (!parsed.Has("--json")) return UsageError(err, "sets", "give --json to print the sets");
  return PrintSets(parsed.Positional.front(), out, err);
}

}  // namespace tarnwick::cli
