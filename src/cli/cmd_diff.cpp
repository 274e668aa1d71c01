/*
 * Compares two maps or two segment files and prints where they differ, as words or as one JSON
 * object. Both inputs are read before anything is printed. CompareCells then walks the two sets of
 * columns and reports to a DiffPrinter, which shares one output buffer with the header text and is
 * handed the outlines when a picture is wanted. The picture is written last, from the second file.
 */
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/compare_input.h"
#include "cli/compare_picture.h"
#include "cli/diff_output.h"
#include "core/compare/layer_words.h"

namespace tarnwick::cli {

int RunDiff(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json"}, {"--picture", "--libs"}, parsed); !problem.empty())
    return UsageError(err, "diff", problem);
  if (parsed.Positional.size() != 2) return UsageError(err, "diff", "compares two maps or two segment files");
  const std::string& pathA = parsed.Positional[0];
  const std::string& pathB = parsed.Positional[1];
  std::optional<ComparePicture> picture;
  if (std::string problem = ParsePictureOptions(parsed, pathB, picture); !problem.empty())
    return UsageError(err, "diff", problem);
  const ComparedKind kind = KindOfFile(pathA);
  if (KindOfFile(pathB) != kind) return UsageError(err, "diff", "compares two maps or two segment files, not one of each");

  CompareInput a(kind), b(kind);
  if (!a.ReadWhole(pathA, err) || !b.ReadWhole(pathB, err)) return ExitTrouble;

  const bool json = parsed.Has("--json");
  const HeaderDifference header = CompareHeaders(a.Header(), b.Header());
  const CellColumns cellsA = a.Cells(), cellsB = b.Cells();
  std::optional<OutlinedCells> outlines;
  // Takes the larger of each side, so a cell that only one map has still falls inside: 100 x 50
  // against 80 x 60 gives 100 x 60.
  if (picture) outlines.emplace(std::max(cellsA.Width, cellsB.Width), std::max(cellsA.Height, cellsB.Height));

  std::int64_t differing = 0;
  {
    OutputBuffer buffer(out);
    std::string& text = buffer.Text();
    if (json) {
      text += "{\"a\":" + JsonText(pathA) + ",\"b\":" + JsonText(pathB) + ",";
      AppendHeaderJson(text, a.Header(), b.Header(), header);
      text += ",\"cells\":[";
    } else {
      AppendHeaderWords(text, a.Header(), b.Header(), header);
    }
    DiffPrinter printer(buffer, json, outlines ? &*outlines : nullptr);
    differing = CompareCells(cellsA, cellsB, printer);
    if (json) {
      text += "],\"counts\":{";
      // The counts stand after the cells because the printer knows them only once the comparison
      // is over.
      AppendJsonNumber(text, "cells", printer.Cells());
      text += ',';
      AppendJsonNumber(text, "changes", printer.Changes());
      text += "}}\n";
    } else if (differing > 0 || header.Any()) {
      text += DiffSummary(printer.Cells(), printer.Changes()) + "\n";
    }
  }
  if (picture && !WriteComparePicture(*picture, b.Map(), *outlines, DiffOutlineColours, err)) return ExitTrouble;
  // A difference in the header alone is enough for ExitDiffers, even when no cell differs.
  return FinishOutput(out, err, differing > 0 || header.Any() ? ExitDiffers : ExitOk);
}

}  // namespace tarnwick::cli
