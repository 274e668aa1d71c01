/*
 * Prints a map's size, XOR word, save time and layer counts as text or JSON, and its cells too
 * when asked. RunInfo reads the map, fetches the save time from the file in a second step, and
 * hands both to one of two writers that take their counts from the same function. When cells are
 * wanted, the JSON is put together by hand around pieces the library prints, and one cell object
 * is reused throughout.
 */
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/document/map_file.h"
#include "core/util/map_units.h"

namespace tarnwick::cli {

namespace {

// These are numbers of cells, not of different images: one cell can add to several fields, and two
// cells with the same image count twice.
struct LayerCounts {
  long long BigTiles = 0;
  long long SmallTiles = 0;
  long long Objects = 0;
  long long Lights = 0;
  long long Doors = 0;
};

LayerCounts CountLayers(const MapValue& map) {
  LayerCounts counts;
  for (int x = 0; x < map.MapWidth(); ++x) {
    for (int y = 0; y < map.MapHeight(); ++y) {
      const MapCell& cell = map.MapGrid().At(x, y);
      // The back and front images are masked first, so a cell with nothing but bits outside
      // ImageMask set is not counted. The middle image is tested whole.
      counts.BigTiles += (cell.BackImage & ImageMask) != 0;
      counts.SmallTiles += cell.MiddleImage != 0;
      counts.Objects += (cell.FrontImage & ImageMask) != 0;
      counts.Lights += cell.Light != 0;
      counts.Doors += cell.DoorIndex != 0;
    }
  }
  return counts;
}

// Tests the fields unmasked, unlike CountLayers, so a cell can be listed without adding to a
// count. Trailer has no say here: it is shown for a listed cell but does not get a cell listed.
bool HoldsAnything(const MapCell& cell) {
  return cell.BackImage || cell.ExtraImage || cell.MiddleImage || cell.FrontImage || cell.DoorIndex ||
         cell.DoorOffset || cell.AniFrame || cell.AniTick || cell.ObjectLibrary || cell.Light;
}

using Json = nlohmann::ordered_json;

// One cell: its place, then its fields in file order.
Json CellJson() {
  // An ordered_json keeps its keys in the order they are given here, and FillCellJson relies on
  // that order. The library's plain json type would sort them.
  return Json{{"x", 0},          {"y", 0},          {"BackImage", 0}, {"ExtraImage", 0}, {"MiddleImage", 0},
              {"FrontImage", 0}, {"DoorIndex", 0},  {"DoorOffset", 0}, {"AniFrame", 0},  {"AniTick", 0},
              {"ObjectLibrary", 0}, {"Light", 0}, {"Trailer", 0}};
}

// Values are matched to keys by position alone, so this array and the list in CellJson must have
// the same fields in the same order. A field added to or moved in one has to change in the other.
void FillCellJson(Json& json, int x, int y, const MapCell& cell) {
  const int values[] = {x,
                        y,
                        cell.BackImage,
                        cell.ExtraImage,
                        cell.MiddleImage,
                        cell.FrontImage,
                        cell.DoorIndex,
                        cell.DoorOffset,
                        cell.AniFrame,
                        cell.AniTick,
                        cell.ObjectLibrary,
                        cell.Light,
                        cell.Trailer};
  // The fields are in place already: only their values change, in order.
  auto field = json.begin();
  for (const int value : values) (field++).value() = value;
}

// The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would throw.
// The indent of -1 keeps the text on one line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

void WriteJson(std::ostream& out, const MapValue& map, const std::string& saveTime, bool withCells) {
  const LayerCounts counts = CountLayers(map);
  Json head = {{"width", map.MapWidth()},
               {"height", map.MapHeight()},
               {"xorWord", map.XorWord()},
               {"saveTime", saveTime},
               {"counts",
                {{"bigTiles", counts.BigTiles},
                 {"smallTiles", counts.SmallTiles},
                 {"objects", counts.Objects},
                 {"lights", counts.Lights},
                 {"doors", counts.Doors}}}};
  if (!withCells) {
    out << Dump(head) << "\n";
    return;
  }
  // A full map has a million cells: they go out one at a time rather than as one tree. The
  // head is the library's own text up to its closing brace.
  std::string text = Dump(head);
  // Takes off the head's closing brace, so that {"width":5,...} stays open and "cells" becomes one
  // more key of the same object. The "]}" after the loop closes both.
  text.pop_back();
  out << text << ",\"cells\":[";
  Json cellJson = CellJson();
  bool first = true;
  for (int x = 0; x < map.MapWidth(); ++x) {
    for (int y = 0; y < map.MapHeight(); ++y) {
      const MapCell& cell = map.MapGrid().At(x, y);
      // The skip comes before the comma is written, so skipped cells leave no stray commas, and a
      // map without listed cells gives "cells":[].
      if (!HoldsAnything(cell)) continue;
      if (!first) out << ",";
      first = false;
      FillCellJson(cellJson, x, y, cell);
      out << cellJson;
    }
  }
  out << "]}\n";
}

void WriteText(std::ostream& out, const MapValue& map, const std::string& saveTime) {
  const LayerCounts counts = CountLayers(map);
  out << "width:       " << map.MapWidth() << "\n"
      << "height:      " << map.MapHeight() << "\n"
      << "xorWord:     " << map.XorWord() << "\n"
      << "saveTime:    " << saveTime << "\n"
      << "big tiles:   " << counts.BigTiles << "\n"
      << "small tiles: " << counts.SmallTiles << "\n"
      << "objects:     " << counts.Objects << "\n"
      << "lights:      " << counts.Lights << "\n"
      << "doors:       " << counts.Doors << "\n";
}

}  // namespace

int RunInfo(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json", "--cells"}, {}, parsed); !problem.empty())
    return UsageError(err, "info", problem);
  if (std::string problem = ExpectOneMap(parsed); !problem.empty()) return UsageError(err, "info", problem);
  const bool json = parsed.Has("--json");
  const bool cells = parsed.Has("--cells");
  if (cells && !json) return UsageError(err, "info", "--cells goes with --json");

  const std::string& mapPath = parsed.Positional.front();
  MapValue map;
  if (!ReadMapForCommand(map, mapPath, err)) return ExitFailed;
  // The map was just read, so its header is there; a save time that names no date shows empty.
  double savedAt = 0;
  const std::string saveTime = ReadSaveTime(mapPath, savedAt) ? OleDateToIso8601(savedAt) : std::string();
  if (json)
    WriteJson(out, map, saveTime, cells);
  else
    WriteText(out, map, saveTime);
  return ExitOk;
}

}  // namespace tarnwick::cli
