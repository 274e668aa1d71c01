#include "core/compare/conflict_list.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "core/compare/layer_words.h"
#include "core/document/map_value.h"
#include "core/util/file_access.h"

namespace tarnwick {

namespace {

using Json = nlohmann::json;

void AppendSize(std::string& text, const char* name, const MapSize& size) {
  text += '"';
  text += name;
  text += "\":{";
  AppendJsonNumber(text, "width", size.Width);
  text += ',';
  AppendJsonNumber(text, "height", size.Height);
  text += '}';
}

// A whole number from `low` to `high` at `key`; empty and `problem` set otherwise.
std::int64_t Whole(const Json& object, const char* key, std::int64_t low, std::int64_t high, std::string& problem) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) {
    if (problem.empty()) problem = std::string("\"") + key + "\" is missing or not a whole number";
    return low;
  }
  const bool fits = found->is_number_unsigned() ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                                : found->get<std::int64_t>() >= low && found->get<std::int64_t>() <= high;
  if (!fits) {
    if (problem.empty()) problem = std::string("\"") + key + "\" is outside " + std::to_string(low) + ".." + std::to_string(high);
    return low;
  }
  return found->get<std::int64_t>();
}

MapSize SizeAt(const Json& sizes, const char* key, std::string& problem) {
  const auto found = sizes.find(key);
  if (found == sizes.end() || !found->is_object()) {
    if (problem.empty()) problem = std::string("sizes: \"") + key + "\" is missing or not an object";
    return {};
  }
  std::string inner;
  const MapSize size{static_cast<std::int32_t>(Whole(*found, "width", 0, MapValue::MaxMapSize, inner)),
                     static_cast<std::int32_t>(Whole(*found, "height", 0, MapValue::MaxMapSize, inner))};
  if (!inner.empty() && problem.empty()) problem = std::string("sizes: ") + key + ": " + inner;
  return size;
}

// A conflict in a map of the largest size; its place in the merged one is checked later.
MergeConflict ConflictOf(const Json& object, std::string& problem) {
  MergeConflict conflict;
  if (!object.is_object()) {
    problem = "is not an object";
    return conflict;
  }
  conflict.X = static_cast<std::int32_t>(Whole(object, "x", 0, MapValue::MaxMapSize - 1, problem));
  conflict.Y = static_cast<std::int32_t>(Whole(object, "y", 0, MapValue::MaxMapSize - 1, problem));
  const auto layer = object.find("layer");
  const std::optional<CellLayer> named =
      layer != object.end() && layer->is_string() ? CellLayerNamed(layer->get<std::string>()) : std::nullopt;
  if (!named) {
    if (problem.empty()) problem = "\"layer\" is missing or names no layer";
    return conflict;
  }
  conflict.Layer = *named;
  const std::int64_t limit = LayerValueLimit(*named);
  conflict.Base = static_cast<std::uint32_t>(Whole(object, "base", 0, limit, problem));
  conflict.Ours = static_cast<std::uint32_t>(Whole(object, "ours", 0, limit, problem));
  conflict.Theirs = static_cast<std::uint32_t>(Whole(object, "theirs", 0, limit, problem));
  return conflict;
}

}  // namespace

void AppendConflictListJson(std::string& text, const ConflictList& list) {
  text += "{\"sizes\":{";
  AppendSize(text, "base", list.Base);
  text += ',';
  AppendSize(text, "ours", list.Ours);
  text += ',';
  AppendSize(text, "theirs", list.Theirs);
  text += ',';
  AppendSize(text, "out", list.Out);
  text += "},";
  AppendJsonNumber(text, "fromTheirs", list.CellsFromTheirs);
  text += ",\"conflicts\":[";
  // Written by hand: a JSON tree of millions of conflicts would be most of the time and memory.
  bool first = true;
  for (const MergeConflict& conflict : list.Conflicts) {
    text += first ? "{" : ",{";
    first = false;
    AppendJsonNumber(text, "x", conflict.X);
    text += ',';
    AppendJsonNumber(text, "y", conflict.Y);
    text += ",\"layer\":\"";
    text += CellLayerName(conflict.Layer);
    text += '"';
    const std::pair<const char*, std::uint32_t> values[] = {{"base", conflict.Base}, {"ours", conflict.Ours}, {"theirs", conflict.Theirs}};
    for (const auto& [key, value] : values) {
      text += ',';
      AppendJsonNumber(text, key, value);
    }
    text += '}';
  }
  text += "]}";
}

Result ParseConflictList(std::string_view json, ConflictList& list) {
  // Each conflict is taken as the parser finishes it and left out of the tree, so that a list of
  // millions costs what the list itself holds. Their places are checked against the merged size
  // once it is known, whatever the order of the keys.
  ConflictList read;
  std::string topKey;
  std::string problem;
  // Nothing the form has no place for is kept either, as it is parsed: an object of "sizes" (an
  // object of objects), "fromTheirs" and "conflicts" (a list of objects). Anything else, anywhere,
  // goes as it ends, with what it holds, so a file of any shape costs no more than a list; what
  // it stood for is then missing, and said to be.
  // Whether the container open at each depth is kept. By depth, not as a stack: the parser tells
  // no end of a container it never made (the value of a key let go).
  std::vector<bool> kept;
  const Json::parser_callback_t takeConflict = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    const auto at = static_cast<std::size_t>(depth);
    const bool inKept = depth == 0 || (at <= kept.size() && kept[at - 1]);
    switch (event) {
      case Event::object_start:
      case Event::array_start: {
        const bool object = event == Event::object_start;
        const bool fits = depth == 0   ? object
                          : depth == 1 ? (topKey == "sizes" && object) || (topKey == "conflicts" && !object)
                          : depth == 2 ? object && (topKey == "sizes" || topKey == "conflicts")
                                       : false;
        kept.resize(at + 1);
        kept[at] = inKept && fits;
        return true;
      }
      case Event::key:
        if (depth == 1) topKey = parsed.get<std::string>();
        return inKept;
      case Event::value:
        if (!inKept || (depth == 1 && topKey != "sizes" && topKey != "fromTheirs" && topKey != "conflicts")) return false;
        if (depth == 2 && topKey == "conflicts") {
          if (problem.empty()) problem = "\"conflicts\" holds something other than objects";
          return false;
        }
        return true;
      case Event::object_end:
      case Event::array_end: {
        const bool keep = at < kept.size() && kept[at];
        const bool listed = depth == 2 && topKey == "conflicts";
        if (!keep) {
          if (listed && problem.empty()) problem = "\"conflicts\" holds something other than objects";
          return depth == 0;
        }
        if (!listed) return true;
        if (problem.empty()) {
          read.Conflicts.push_back(ConflictOf(parsed, problem));
          if (!problem.empty()) problem = "conflict " + std::to_string(read.Conflicts.size()) + ": " + problem;
        }
        return false;
      }
    }
    return true;
  };

  Json root;
  try {
    root = Json::parse(json.begin(), json.end(), takeConflict);
  } catch (const Json::exception& error) {
    return Result::Failure(std::string("not JSON: ") + error.what());
  }
  if (!problem.empty()) return Result::Failure(problem);
  if (!root.is_object()) return Result::Failure("not a JSON object");
  const auto sizes = root.find("sizes");
  if (sizes == root.end() || !sizes->is_object()) return Result::Failure("\"sizes\" is missing or not an object");
  read.Base = SizeAt(*sizes, "base", problem);
  read.Ours = SizeAt(*sizes, "ours", problem);
  read.Theirs = SizeAt(*sizes, "theirs", problem);
  read.Out = SizeAt(*sizes, "out", problem);
  read.CellsFromTheirs = Whole(root, "fromTheirs", 0, std::int64_t{MapValue::MaxMapSize} * MapValue::MaxMapSize, problem);
  if (!problem.empty()) return Result::Failure(problem);
  const auto conflicts = root.find("conflicts");
  if (conflicts == root.end() || !conflicts->is_array()) return Result::Failure("\"conflicts\" is missing or not a list");
  // The objects were taken out; anything left is no conflict.
  if (!conflicts->empty()) return Result::Failure("\"conflicts\" holds something other than objects");
  for (std::size_t index = 0; index < read.Conflicts.size(); ++index) {
    const MergeConflict& conflict = read.Conflicts[index];
    if (conflict.X >= read.Out.Width || conflict.Y >= read.Out.Height)
      return Result::Failure("conflict " + std::to_string(index + 1) + ": lies outside the merged map");
  }
  list = std::move(read);
  return Result::Success();
}

Result ReadConflictList(const std::filesystem::path& path, ConflictList& list) {
  std::string bytes;
  if (Result read = ReadBoundedFile(path, MaxConflictListBytes, bytes); !read) return read;
  return ParseConflictList(bytes, list);
}

}  // namespace tarnwick
