#include <memory>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "core/document/map_file.h"
#include "core/util/map_units.h"

namespace tarnwick::cli {

namespace {

struct LayerCounts {
  long long BigTiles = 0;
  long long SmallTiles = 0;
  long long Objects = 0;
  long long Lights = 0;
  long long Doors = 0;
};

LayerCounts CountLayers(const MapDocument& doc) {
  LayerCounts counts;
  for (int x = 0; x < doc.MapWidth; ++x) {
    for (int y = 0; y < doc.MapHeight; ++y) {
      const MapCell& cell = doc.MapGrid.At(x, y);
      counts.BigTiles += (cell.BackImage & ImageMask) != 0;
      counts.SmallTiles += cell.MiddleImage != 0;
      counts.Objects += (cell.FrontImage & ImageMask) != 0;
      counts.Lights += cell.Light != 0;
      counts.Doors += cell.DoorIndex != 0;
    }
  }
  return counts;
}

bool HoldsAnything(const MapCell& cell) {
  return cell.BackImage || cell.ExtraImage || cell.MiddleImage || cell.FrontImage || cell.DoorIndex ||
         cell.DoorOffset || cell.AniFrame || cell.AniTick || cell.ObjectLibrary || cell.Light;
}

void WriteCellJson(std::ostream& out, int x, int y, const MapCell& cell) {
  out << "{\"x\":" << x << ",\"y\":" << y << ",\"BackImage\":" << cell.BackImage
      << ",\"ExtraImage\":" << cell.ExtraImage << ",\"MiddleImage\":" << cell.MiddleImage
      << ",\"FrontImage\":" << cell.FrontImage << ",\"DoorIndex\":" << int{cell.DoorIndex}
      << ",\"DoorOffset\":" << int{cell.DoorOffset} << ",\"AniFrame\":" << int{cell.AniFrame}
      << ",\"AniTick\":" << int{cell.AniTick} << ",\"ObjectLibrary\":" << int{cell.ObjectLibrary}
      << ",\"Light\":" << int{cell.Light} << ",\"Trailer\":" << int{cell.Trailer} << "}";
}

void WriteJson(std::ostream& out, const MapDocument& doc, const std::string& saveTime, bool withCells) {
  const LayerCounts counts = CountLayers(doc);
  out << "{\"width\":" << doc.MapWidth << ",\"height\":" << doc.MapHeight << ",\"xorWord\":" << doc.XorWord
      << ",\"saveTime\":\"" << saveTime << "\",\"counts\":{\"bigTiles\":" << counts.BigTiles
      << ",\"smallTiles\":" << counts.SmallTiles << ",\"objects\":" << counts.Objects
      << ",\"lights\":" << counts.Lights << ",\"doors\":" << counts.Doors << "}";
  if (withCells) {
    out << ",\"cells\":[";
    bool first = true;
    for (int x = 0; x < doc.MapWidth; ++x) {
      for (int y = 0; y < doc.MapHeight; ++y) {
        const MapCell& cell = doc.MapGrid.At(x, y);
        if (!HoldsAnything(cell)) continue;
        if (!first) out << ",";
        first = false;
        WriteCellJson(out, x, y, cell);
      }
    }
    out << "]";
  }
  out << "}\n";
}

void WriteText(std::ostream& out, const MapDocument& doc, const std::string& saveTime) {
  const LayerCounts counts = CountLayers(doc);
  out << "width:       " << doc.MapWidth << "\n"
      << "height:      " << doc.MapHeight << "\n"
      << "xorWord:     " << doc.XorWord << "\n"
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
  auto doc = std::make_unique<MapDocument>();
  if (!ReadMapForCommand(*doc, mapPath, err)) return ExitFailed;
  // The map was just read, so its header is there; a save time that names no date shows empty.
  double savedAt = 0;
  const std::string saveTime = ReadSaveTime(mapPath, savedAt) ? OleDateToIso8601(savedAt) : std::string();
  if (json)
    WriteJson(out, *doc, saveTime, cells);
  else
    WriteText(out, *doc, saveTime);
  return ExitOk;
}

}  // namespace tarnwick::cli
