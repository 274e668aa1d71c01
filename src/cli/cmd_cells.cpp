/*
 * Writes one map or segment file as text that can be compared line by line. CompareInput reads the
 * file, and its header and cells are then worded into the string of an OutputBuffer, which passes
 * them on to the output stream. The header line comes first, then a line for each cell with
 * something to say.
 */
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/compare_input.h"
#include "cli/diff_output.h"
#include "cli/shown_text.h"
#include "core/compare/layer_words.h"

namespace tarnwick::cli {

int RunCells(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {}, {}, parsed); !problem.empty()) return UsageError(err, "cells", problem);
  if (parsed.Positional.size() != 1) return UsageError(err, "cells", "takes one map or segment file");
  const std::string& path = parsed.Positional.front();
  CompareInput input(KindOfFile(path));
  if (Result read = input.Read(path); !read) return FileError(err, path, read.Reason());

  OutputBuffer buffer(out);
  std::string& text = buffer.Text();
  const HeaderFacts& header = input.Header();
  text += input.Kind() == ComparedKind::Segment ? "segment " : "map ";
  AppendNumber(text, header.Width);
  text += " x ";
  AppendNumber(text, header.Height);
  text += ", title \"" + Shown(header.Title) + "\"\n";
  // A version-control diff of a damaged file still shows what it holds, and says so.
  if (const MapBodyExtent& extent = input.Extent(); !extent.Whole()) {
    // Goes into the text and not to the error stream, and the exit code stays ExitOk.
    text += "cut short: the file holds " + std::to_string(extent.ReadBytes) + " of the " +
            std::to_string(extent.ExpectedBytes) + " bytes of cells its header promises; the cells after them are empty\n";
  }
  const CellColumns cells = input.Cells();
  for (std::int32_t x = 0; x < cells.Width; ++x) {
    const MapCell* column = cells.Column(x);
    for (std::int32_t y = 0; y < cells.Height; ++y) {
      // The place is written before it is known whether the cell has any words; if not, cutting
      // back to this length removes it.
      const std::size_t start = text.size();
      AppendPlace(text, x, y);
      if (!AppendCellWords(text, column[y])) {
        text.resize(start);
        continue;
      }
      text += '\n';
      buffer.Spill();
    }
  }
  // Hands over what is still buffered, before RunCli checks the stream.
  buffer.Flush();
  return ExitOk;
}

}  // namespace tarnwick::cli
