/*
 * Handles plans, which arrange segment files in columns and rows: it creates a plan, lists its
 * segments, cuts a map into them and joins them into a map again. RunPlan chooses the action by
 * the first word and passes on the rest. Info, split and join each read the plan, then list its
 * folder into a SegmentFolder, and reach the segments through that by names made from identifier,
 * column and row. Split and join report a segment that fails and carry on, and the exit code tells
 * of it at the end.
 */
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/plan_reading.h"
#include "cli/shown_text.h"
#include "core/document/cell_grid.h"
#include "core/document/map_file.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "core/segments/segment_folder.h"
#include "core/segments/segment_names.h"
#include "core/util/file_access.h"

namespace tarnwick::cli {

namespace {

namespace fs = std::filesystem;

// A whole decimal number, nothing around it.
bool ParseWhole(const std::string& text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and stops at the first character that does not
  // fit, so "12x" fails on stop == end. A number too large for 64 bits is an error and does not
  // wrap. A minus sign is accepted, so the caller must check the range.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

// An empty string means the count is right. Otherwise `what` finishes the sentence, as in "needs
// one plan file".
std::string ExpectWords(const ParsedArgs& parsed, std::size_t count, const char* what) {
  if (parsed.Positional.size() < count) return std::string("needs ") + what;
  if (parsed.Positional.size() > count) return std::string("takes only ") + what;
  return {};
}

// How `plan info` shows what stands at a segment's name.
std::string EntryText(const FileEntry& entry) {
  switch (entry.What) {
    case FileEntry::Kind::Absent: return "missing";
    case FileEntry::Kind::RegularFile: return "exists";
    case FileEntry::Kind::Other: break;
  }
  return "refused: " + entry.Reason;
}

// One segment of `plan info --json`, its keys in the order a JSON object of the library prints
// them. Written by hand: a tree built and freed for each of 810,000 segments was most of the time.
void WriteSegmentJson(std::ostream& out, std::int32_t col, std::int32_t row, const std::string& name,
                      const FileEntry& entry) {
  // The name and the reason go through the library's dump, which adds the quotes and escapes. The
  // keys stand in alphabetical order, as nlohmann::json sorts them. A refused entry has "exists"
  // false and is told from a missing one by its "refused" key.
  out << "{\"col\":" << col << ",\"exists\":" << (entry.What == FileEntry::Kind::RegularFile ? "true" : "false")
      << ",\"name\":" << nlohmann::json(name).dump();
  if (entry.What == FileEntry::Kind::Other) out << ",\"refused\":" << nlohmann::json(entry.Reason).dump();
  out << ",\"row\":" << row << "}";
}

// Segments needed to cover `cells` cells of the map.
std::int32_t SegmentsCovering(std::int32_t cells) {
  // Rounds up. If a segment had 40 cells a side, 80 cells would give (80 + 39) / 40 = 2 segments,
  // 81 cells 3, and 0 cells none.
  return std::max<std::int32_t>(0, (cells + SegmentCells - 1) / SegmentCells);
}

int RunPlanNew(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {"--ident", "--cols", "--rows"}, parsed); !problem.empty())
    return UsageError(err, "plan new", problem);
  if (std::string problem = ExpectWords(parsed, 1, "one plan file"); !problem.empty())
    return UsageError(err, "plan new", problem);
  for (const char* option : {"--ident", "--cols", "--rows"})
    if (parsed.Values.count(option) == 0) return UsageError(err, "plan new", std::string(option) + " is missing");
  std::int64_t cols = 0, rows = 0;
  // The range is checked on the 64-bit value, before it is narrowed further down: 4294967297 is
  // refused here, where the cast alone would make it 1.
  if (!ParseWhole(parsed.Values.at("--cols"), cols) || cols < 1 || cols > MaxPlanSize)
    return UsageError(err, "plan new", "--cols takes a whole number from 1 to 900");
  if (!ParseWhole(parsed.Values.at("--rows"), rows) || rows < 1 || rows > MaxPlanSize)
    return UsageError(err, "plan new", "--rows takes a whole number from 1 to 900");

  const std::string& planPath = parsed.Positional.front();
  PlanFile plan;
  // From here on the identifier is what this call leaves in plan.Ident, so the file name printed
  // at the end comes from that and not from the word as typed. A refused identifier stops the
  // command before the plan is written.
  if (Result ident = PrepareIdentifier(parsed.Values.at("--ident"), plan.Ident); !ident)
    return FileError(err, planPath, ident.Reason());
  plan.Cols = static_cast<std::int32_t>(cols);
  plan.Rows = static_cast<std::int32_t>(rows);
  if (Result written = WritePlanFile(planPath, plan, SpecialTarget::WriteThrough); !written)
    return FileError(err, planPath, written.Reason());
  out << "Wrote " << Shown(planPath) << ": " << plan.Cols << " x " << plan.Rows << " segments, the first "
      << SegmentFileName(plan.Ident, 0, 0) << "\n";
  return ExitOk;
}

int RunPlanInfo(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json"}, {}, parsed); !problem.empty())
    return UsageError(err, "plan info", problem);
  if (std::string problem = ExpectWords(parsed, 1, "one plan file"); !problem.empty())
    return UsageError(err, "plan info", problem);
  const std::string& planPath = parsed.Positional.front();
  PlanFile plan;
  if (!ReadPlanForCommand(planPath, plan, err)) return ExitFailed;
  SegmentFolder segments;
  // Listed before the first line of output, so a folder that cannot be listed does not leave a
  // JSON object half written.
  if (!ListSegmentsForCommand(PlanFolderOf(planPath), segments, err)) return ExitFailed;

  // Written as it goes: a plan of 900 x 900 has 810,000 segments, too many for a JSON tree.
  const bool json = parsed.Has("--json");
  if (json) {
    out << "{\"cols\":" << plan.Cols << ",\"ident\":" << nlohmann::json(plan.Ident).dump() << ",\"rows\":" << plan.Rows
        << ",\"segments\":[";
  } else {
    out << "ident:    " << Shown(plan.Ident) << "\n"
        << "cols:     " << plan.Cols << "\n"
        << "rows:     " << plan.Rows << "\n"
        << "segments: (column, row, name, file)\n";
  }
  // The output goes row by row, while split and join work through the plan column by column.
  for (std::int32_t row = 0; row < plan.Rows; ++row) {
    for (std::int32_t col = 0; col < plan.Cols; ++col) {
      const std::string name = SegmentName(plan.Ident, col, row);
      // The lookup needs the file's name with its extension, while the output shows the bare
      // segment name.
      const FileEntry entry = segments.Look(name + ".sem");
      if (!json) {
        out << "  " << col << " " << row << " " << Shown(name) << " " << EntryText(entry) << "\n";
        continue;
      }
      // The first segment is the one at column 0, row 0, so the position alone tells whether a
      // comma is due.
      if (row > 0 || col > 0) out << ",";
      WriteSegmentJson(out, col, row, name, entry);
    }
  }
  if (json) out << "]}\n";
  return ExitOk;
}

// Empties every cell of the grid outside the map, so that segments reaching past the map's
// edge hold empty cells there.
void ClearOutsideTheMap(MapValue& map) {
  // The grid has a fixed size whatever the map's is, so the loops run over all of it: a 100 x 100
  // map still has a cell at 500, 500.
  const std::int32_t width = map.MapWidth();
  const std::int32_t height = map.MapHeight();
  for (int x = 0; x < CellGrid::Size; ++x)
    for (int y = 0; y < CellGrid::Size; ++y)
      if (x >= width || y >= height) map.Grid().At(x, y) = MapCell{};
}

// The plan, the map and the folder are all read before the first segment is written, so a failure
// in one of them writes no segments. After that a segment that cannot be written does not stop the
// others, and those already written stay.
int RunPlanSplit(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {}, parsed); !problem.empty())
    return UsageError(err, "plan split", problem);
  if (std::string problem = ExpectWords(parsed, 2, "a map and a plan file"); !problem.empty())
    return UsageError(err, "plan split", problem);
  const std::string& mapPath = parsed.Positional[0];
  const std::string& planPath = parsed.Positional[1];
  PlanFile plan;
  if (!ReadPlanForCommand(planPath, plan, err)) return ExitFailed;
  MapValue map;
  if (!ReadMapForCommand(map, mapPath, err)) return ExitFailed;
  // Has to come before the first cut. It changes only the map in memory, as split does not write
  // the map back.
  ClearOutsideTheMap(map);

  const fs::path folder = PlanFolderOf(planPath);
  SegmentFolder segments;
  if (!ListSegmentsForCommand(folder, segments, err)) return ExitFailed;

  // Only the segments the map covers: a large plan would otherwise fill the disk with empty
  // segments, and an absent segment reads as empty anyway.
  const std::int32_t cols = std::min(plan.Cols, SegmentsCovering(map.MapWidth()));
  // The smaller of plan and map wins on each side. With 40 cells to a segment, a 100 x 50 map
  // needs 3 x 2 segments, and a plan of 2 x 5 brings that down to 2 x 2.
  const std::int32_t rows = std::min(plan.Rows, SegmentsCovering(map.MapHeight()));
  auto block = std::make_unique<SegmentBlock>();
  long long written = 0;
  bool failed = false;
  for (std::int32_t col = 0; col < cols; ++col) {
    for (std::int32_t row = 0; row < rows; ++row) {
      const std::string fileName = SegmentFileName(plan.Ident, col, row);
      // CutSegment takes its corner in cells, not in segments: with 40 cells to a segment, column
      // 2 starts at x = 80. The one block is filled again for each segment.
      CutSegment(map, col * SegmentCells, row * SegmentCells, *block);
      if (Result saved = segments.Write(fileName, *block); !saved) {
        FileError(err, segments.PathOf(fileName).string(), saved.Reason());
        failed = true;
      } else {
        ++written;
      }
    }
  }
  out << "Wrote " << written << " segment files into " << Shown(folder.string());
  // Counts by position, not by what was written: a 10 x 10 plan with 3 x 2 segments on the map
  // leaves 100 - 6 = 94, even if one of the six failed. The products are taken in 64 bits.
  if (const long long beyond = std::int64_t{plan.Cols} * plan.Rows - std::int64_t{cols} * rows; beyond > 0)
    out << "; the plan's other " << beyond << " segments lie beyond the map and were not written";
  out << "\n";
  return failed ? ExitFailed : ExitOk;
}

// A map holds at most 999 cells a side: the segment files of a larger plan that reach past that
// are named, the first few each and the rest counted, so that nobody takes the map for the plan.
void NameSegmentsBeyondTheMap(const SegmentFolder& segments, const PlanFile& plan, std::ostream& err) {
  constexpr int NamedSegments = 20;
  // Both tests take a column or a row. With 40 cells to a segment, index 24 covers cells 960 to
  // 999: its end, 1000, is above 999, so it reaches beyond, but it does not start there. Index 25
  // starts at 1000 and passes both tests.
  const auto reachesBeyond = [](std::int32_t index) { return (index + 1) * SegmentCells > MapValue::MaxMapSize; };
  const auto startsBeyond = [](std::int32_t index) { return index * SegmentCells >= MapValue::MaxMapSize; };
  long long named = 0;
  for (std::int32_t row = 0; row < plan.Rows; ++row) {
    // Within the map's rows only the last columns reach past it.
    const std::int32_t firstCol = reachesBeyond(row) ? 0 : std::min(plan.Cols, MapValue::MaxMapSize / SegmentCells);
    // In a row that lies within the map, the columns before firstCol end inside it and need no
    // look. With 40 cells to a segment that is 999 / 40 = 24, and a plan of 24 columns or fewer
    // skips the loop.
    for (std::int32_t col = firstCol; col < plan.Cols; ++col) {
      const std::string fileName = SegmentFileName(plan.Ident, col, row);
      // Places in the plan without a regular file are passed over, so a large plan with few files
      // gives few messages.
      if (segments.Look(fileName).What != FileEntry::Kind::RegularFile) continue;
      // Counts first and compares after, so `named` goes on past the limit and ends as the full
      // number. With 25 such files, 20 are named and the closing message counts the other 5.
      if (++named > NamedSegments) continue;
      Report(err, segments.PathOf(fileName).string(),
             startsBeyond(col) || startsBeyond(row)
                 ? "lies beyond the 999 x 999 cells a map holds; left out"
                 : "reaches beyond the 999 x 999 cells a map holds; its cells past them are left out");
    }
  }
  if (named > NamedSegments)
    Report(err, "plan join", std::to_string(named - NamedSegments) + " more segment files reach beyond the map and are left out");
}

// Reads the plan's segments into an empty map; false when a segment could not be read (its area
// is left empty).
bool JoinSegments(MapValue& map, const SegmentFolder& segments, const PlanFile& plan, std::ostream& err) {
  // Must come before the loops, which take their limits from the map's size. With 40 cells to a
  // segment, 30 columns would make 1200 cells and are cut to 999.
  map.SetSize(std::min<std::int32_t>(MapValue::MaxMapSize, plan.Cols * SegmentCells),
              std::min<std::int32_t>(MapValue::MaxMapSize, plan.Rows * SegmentCells));
  auto block = std::make_unique<SegmentBlock>();
  bool joined = true;
  // Segments that start beyond the map's 999 cells are not part of it.
  for (std::int32_t col = 0; col * SegmentCells < map.MapWidth(); ++col) {
    for (std::int32_t row = 0; row * SegmentCells < map.MapHeight(); ++row) {
      const std::string fileName = SegmentFileName(plan.Ident, col, row);
      const std::string shown = segments.PathOf(fileName).string();
      // A missing segment is reported but leaves `joined` true, since split itself writes none
      // beyond the map. Whatever else stands at the name goes on to the read, and a failure there
      // does count.
      if (segments.Look(fileName).What == FileEntry::Kind::Absent) {
        Report(err, shown, "missing; its area is left empty");
        continue;
      }
      // The block is shared by all segments, so after a failed read the loop must move on before
      // PutSegment. Otherwise the cells of an earlier segment could land in this one's area.
      if (Result read = segments.Read(fileName, *block); !read) {
        FileError(err, shown, read.Reason() + "; its area is left empty");
        joined = false;
        continue;
      }
      PutSegment(map.Grid(), col * SegmentCells, row * SegmentCells, *block);
    }
  }
  // Called after the loops because they stop at the map's edge and so say nothing of segment files
  // further out. What it reports does not change the result.
  NameSegmentsBeyondTheMap(segments, plan, err);
  return joined;
}

int RunPlanJoin(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {"-o"}, parsed); !problem.empty())
    return UsageError(err, "plan join", problem);
  if (std::string problem = ExpectWords(parsed, 1, "one plan file"); !problem.empty())
    return UsageError(err, "plan join", problem);
  if (parsed.Values.count("-o") == 0) return UsageError(err, "plan join", "-o OUT.map is missing");
  const std::string& planPath = parsed.Positional.front();
  const std::string outputPath = parsed.Values.at("-o");
  PlanFile plan;
  if (!ReadPlanForCommand(planPath, plan, err)) return ExitFailed;

  MapValue map;
  SegmentFolder segments;
  if (!ListSegmentsForCommand(PlanFolderOf(planPath), segments, err)) return ExitFailed;
  // A segment that could not be read does not hold back the map: it is written with that area
  // empty, and only the exit code at the end shows the failure.
  const bool failed = !JoinSegments(map, segments, plan, err);
  const bool toStandardOutput = IsStandardOutput(outputPath);
  if (Result written = WriteMapFile(map, outputPath, SpecialTarget::WriteThrough); !written)
    return FileError(err, outputPath, written.Reason());
  if (!toStandardOutput) out << "Wrote " << Shown(outputPath) << ": " << map.MapWidth() << " x " << map.MapHeight() << " cells\n";
  return failed ? ExitFailed : ExitOk;
}

}  // namespace

int RunPlan(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "plan", "needs new, info, split, join or diff");
  const std::string& action = args.front();
  // Drops the action's name, so each action sees its own arguments from the first on. The check
  // for empty arguments above is what makes begin() + 1 valid.
  const CommandArgs rest(args.begin() + 1, args.end());
  if (action == "new") return RunPlanNew(rest, out, err);
  if (action == "info") return RunPlanInfo(rest, out, err);
  if (action == "split") return RunPlanSplit(rest, out, err);
  if (action == "join") return RunPlanJoin(rest, out, err);
  if (action == "diff") return RunPlanDiff(rest, out, err);
  return UsageError(err, "plan", "unknown action '" + action + "'; use new, info, split, join or diff");
}

}  // namespace tarnwick::cli
