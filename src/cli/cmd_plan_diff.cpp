/*
 * Compares two plan files and the segment files beside them, place by place, and prints the
 * differences as words or as one JSON object. Both plans are read and their folders listed first.
 * Then every column and row of the larger extent is read from both sides, and headers and cells
 * are compared. A place is printed and counted only if something in it differs. All text goes
 * through one buffer shared with the printer, so the order of the calls is the order of the
 * output.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/diff_output.h"
#include "cli/plan_reading.h"
#include "cli/shown_text.h"
#include "core/compare/compared_file.h"
#include "core/compare/layer_words.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_folder.h"
#include "core/segments/segment_names.h"

namespace tarnwick::cli {

namespace {

// One plan with its folder listed.
struct PlanSide {
  std::string Path;
  PlanFile Plan;
  SegmentFolder Segments;
};

// The && stops at the first failure, so no folder is listed for a plan that could not be read.
bool ReadPlanSide(const std::string& path, PlanSide& side, std::ostream& err) {
  side.Path = path;
  return ReadPlanForCommand(path, side.Plan, err) && ListSegmentsForCommand(PlanFolderOf(path), side.Segments, err);
}

// One side's segment at a plan place: its file's name when the plan has one there, and its cells
// (empty when the file is missing, as every reader takes it).
struct SegmentSide {
  std::optional<std::string> FileName;
  bool Present = false;
  HeaderFacts Header;
  std::unique_ptr<SegmentBlock> Block = std::make_unique<SegmentBlock>();
};

// False after naming the file when it is there but cannot be read whole or is refused.
bool ReadSegmentSide(const PlanSide& plan, std::int32_t col, std::int32_t row, SegmentSide& side, std::ostream& err) {
  // The same side is reused for place after place, so what the last one left is cleared first.
  // Each early return below then leaves empty cells and no header.
  side.FileName.reset();
  side.Present = false;
  side.Header = {};
  *side.Block = SegmentBlock{};
  // Happens when the other plan is larger: with 3 columns here and 5 there, columns 3 and 4 return
  // with no file name.
  if (col >= plan.Plan.Cols || row >= plan.Plan.Rows) return true;
  side.FileName = SegmentFileName(plan.Plan.Ident, col, row);
  // A missing file is no failure. The name stays set while Present stays false, which is how
  // NameWords and NameJson tell it from a place outside the plan.
  if (plan.Segments.Look(*side.FileName).What == FileEntry::Kind::Absent) return true;
  std::string bytes;
  MapBodyExtent extent;
  Result read = plan.Segments.ReadBytes(*side.FileName, bytes);
  // Each step runs only if the one before it succeeded, so `read` ends up holding the first
  // failure.
  if (read) read = ParseSegmentToCompare(bytes, *side.Block, side.Header, extent);
  if (read) read = RequireWholeBody(extent);
  if (!read) {
    // The block is emptied after the message, so that cells from a parse that failed part way
    // cannot be taken for the segment's.
    Report(err, plan.Segments.PathOf(*side.FileName).string(), read.Reason());
    *side.Block = SegmentBlock{};
    return false;
  }
  side.Present = true;
  return true;
}

std::string NameWords(const SegmentSide& side) {
  if (!side.FileName) return "not in the plan";
  return side.Present ? Shown(*side.FileName) : Shown(*side.FileName) + " missing";
}

std::string NameJson(const SegmentSide& side) {
  if (!side.FileName) return "null";
  return "{\"name\":" + JsonText(*side.FileName) + ",\"exists\":" + (side.Present ? "true" : "false") + "}";
}

std::string Heading(bool json, std::int32_t col, std::int32_t row, const SegmentSide& a, const SegmentSide& b,
                    bool first) {
  if (!json)
    return "segment " + std::to_string(col) + ", " + std::to_string(row) + " (" + NameWords(a) + " -> " + NameWords(b) + "):\n";
  // The object is left open and ends in a comma: RunPlanDiff appends the header's differences and
  // the cell list, then closes it. Every object but the first starts with the comma that separates
  // it from the one before.
  return std::string(first ? "" : ",") + "{\"col\":" + std::to_string(col) + ",\"row\":" + std::to_string(row) +
         ",\"a\":" + NameJson(a) + ",\"b\":" + NameJson(b) + ",";
}

void AppendPlanHeader(std::string& text, bool json, const PlanFile& a, const PlanFile& b) {
  const auto field = [&](const char* name, const std::string& old, const std::string& now, bool quoted) {
    if (old == now) return;
    if (json) {
      // The text ends in '{' only while no field has been written. With equal idents and rows, and
      // 3 against 5 columns, the whole comes out as "plan":{"cols":{"old":3,"new":5}}, with its
      // trailing comma.
      if (text.back() != '{') text += ',';
      text += std::string("\"") + name + "\":{\"old\":" + (quoted ? JsonText(old) : old) + ",\"new\":" +
              (quoted ? JsonText(now) : now) + "}";
    } else {
      // Appended piece by piece: a literal added in front of a temporary string makes GCC warn of
      // an overlapping copy that cannot happen.
      text += name;
      text += ": ";
      const char* quote = quoted ? "\"" : "";
      text += quote;
      text += quoted ? Shown(old) : old;
      text += quote;
      text += " -> ";
      text += quote;
      text += quoted ? Shown(now) : now;
      text += quote;
      text += '\n';
    }
  };
  // JSON gets the "plan" object even when the plans agree, then with nothing in it; words say
  // nothing in that case.
  if (json) text += "\"plan\":{";
  field("ident", a.Ident, b.Ident, true);
  field("cols", std::to_string(a.Cols), std::to_string(b.Cols), false);
  field("rows", std::to_string(a.Rows), std::to_string(b.Rows), false);
  if (json) text += "},";
}

}  // namespace

int RunPlanDiff(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json"}, {}, parsed); !problem.empty())
    return UsageError(err, "plan diff", problem);
  if (parsed.Positional.size() != 2) return UsageError(err, "plan diff", "compares two plan files");
  PlanSide planA, planB;
  if (!ReadPlanSide(parsed.Positional[0], planA, err) || !ReadPlanSide(parsed.Positional[1], planB, err))
    return ExitTrouble;
  const bool json = parsed.Has("--json");
  // The same three fields AppendPlanHeader prints. They count as a difference for the exit code
  // even when no segment differs.
  const bool planDiffers = planA.Plan.Ident != planB.Plan.Ident || planA.Plan.Cols != planB.Plan.Cols ||
                           planA.Plan.Rows != planB.Plan.Rows;

  bool trouble = false;
  std::int64_t segments = 0;
  {
    // The inner scope ends the printer and the buffer before FinishOutput is called on the stream.
    OutputBuffer buffer(out);
    std::string& text = buffer.Text();
    if (json) text += "{\"a\":" + JsonText(planA.Path) + ",\"b\":" + JsonText(planB.Path) + ",";
    AppendPlanHeader(text, json, planA.Plan, planB.Plan);
    if (json) text += "\"segments\":[";
    DiffPrinter printer(buffer, json);
    // One pair serves the whole loop, so the cell blocks are allocated once and not for each
    // place.
    SegmentSide a, b;
    const std::int32_t cols = std::max(planA.Plan.Cols, planB.Plan.Cols);
    const std::int32_t rows = std::max(planA.Plan.Rows, planB.Plan.Rows);
    for (std::int32_t col = 0; col < cols; ++col) {
      for (std::int32_t row = 0; row < rows; ++row) {
        // Both sides are read before either answer is tested, so a place where both files are bad
        // gets both messages.
        const bool readA = ReadSegmentSide(planA, col, row, a, err);
        const bool readB = ReadSegmentSide(planB, col, row, b, err);
        if (!readA || !readB) {
          // The remaining places are still compared; the trouble shows in the exit code at the
          // end.
          trouble = true;
          continue;
        }
        // A missing segment has cells (all empty) but no header to compare.
        const HeaderDifference header =
            a.Present && b.Present ? CompareHeaders(a.Header, b.Header) : HeaderDifference{};
        // The heading opens the segment's object in JSON; its cells follow.
        std::string heading = Heading(json, col, row, a, b, segments == 0);
        if (json) {
          AppendHeaderJson(heading, a.Header, b.Header, header);
          heading += ",\"cells\":[";
          printer.StartList();
        } else {
          AppendHeaderWords(heading, a.Header, b.Header, header);
        }
        // The heading waits in the printer. A header difference prints it at once; otherwise
        // HeadingPrinted tells after the cell comparison whether this place differed.
        printer.SetHeading(std::move(heading));
        if (header.Any()) printer.PrintHeading();
        // Cells are reported by their position in the whole plan: with segments of 40 x 40 cells,
        // segment 2, 1 starts at cell 80, 40.
        printer.SetOrigin(col * SegmentCells, row * SegmentCells);
        CompareCells(CellColumns::Of(*a.Block), CellColumns::Of(*b.Block), printer);
        // An equal place is not counted, so the first one printed still finds `segments` at 0 and
        // gets no leading comma.
        if (!printer.HeadingPrinted()) continue;
        ++segments;
        if (json) text += "]}";
        buffer.Spill();
      }
    }
    if (json) {
      text += "],\"counts\":{";
      AppendJsonNumber(text, "segments", segments);
      text += ',';
      AppendJsonNumber(text, "cells", printer.Cells());
      text += ',';
      AppendJsonNumber(text, "changes", printer.Changes());
      text += "}}\n";
    } else if (segments > 0 || planDiffers) {
      text += CountText(segments, "segment differs", "segments differ") + ", " +
              DiffSummary(printer.Cells(), printer.Changes()) + "\n";
    }
  }
  // Trouble outranks differences: a place that could not be compared leaves the answer incomplete.
  if (trouble) return FinishOutput(out, err, ExitTrouble);
  return FinishOutput(out, err, segments > 0 || planDiffers ? ExitDiffers : ExitOk);
}

}  // namespace tarnwick::cli
