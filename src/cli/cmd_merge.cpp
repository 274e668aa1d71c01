#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/compare_input.h"
#include "cli/compare_picture.h"
#include "cli/diff_output.h"
#include "cli/shown_text.h"
#include "core/compare/conflict_list.h"
#include "core/compare/layer_words.h"
#include "core/compare/map_merge.h"
#include "core/util/file_access.h"

namespace tarnwick::cli {

namespace {

// Keeps the conflicts for the list and marks the picture: a conflict stays marked as one when
// the cell took other layers from theirs.
class MergeCollector : public MergeListener {
 public:
  MergeCollector(ConflictList& list, OutlinedCells* picture) : list_(list), picture_(picture) {}

  void TookTheirs(std::int32_t x, std::int32_t y) override {
    if (picture_ != nullptr && picture_->KindAt(x, y) != ConflictKind) picture_->Mark(x, y, FromTheirsKind);
  }
  void Conflict(const MergeConflict& conflict) override {
    list_.Conflicts.push_back(conflict);
    if (picture_ != nullptr) picture_->Mark(conflict.X, conflict.Y, ConflictKind);
  }

 private:
  ConflictList& list_;
  OutlinedCells* picture_;
};


MapSize SizeOf(const CompareInput& input) { return {input.Header().Width, input.Header().Height}; }

std::string SizeText(const MapSize& size) { return std::to_string(size.Width) + " x " + std::to_string(size.Height); }

void AppendConflictWords(std::string& text, const MergeConflict& conflict) {
  text += "conflict ";
  AppendPlace(text, conflict.X, conflict.Y);
  AppendLayerValuesWords(text, conflict.Layer,
                         {{"base ", conflict.Base}, {", ours ", conflict.Ours}, {", theirs ", conflict.Theirs}});
  text += "; kept ours\n";
}

// The list beside the merged map: written when there are conflicts, and one left by an earlier
// merge removed when there are none, so that it never names conflicts the map no longer has.
// The name is often made from a path in the repository (git's %P), where anyone's commit can put
// a link: only a regular file there is replaced, and nothing is written through.
Result UpdateConflictFile(const std::string& path, const ConflictList& list, const std::string& json) {
  if (!list.Conflicts.empty()) return WriteFileAtomicallyNoFollow(path, json);
  if (LookNoFollow(path).What != FileEntry::Kind::RegularFile) return Result::Success();
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) return Result::Failure("cannot remove the list of an earlier merge: " + error.message());
  return Result::Success();
}

// Merges into ours' own cells, which then are written as OUT.
Result MergeIntoOurs(const CompareInput& base, CompareInput& ours, const CompareInput& theirs, MergeListener& listener,
                     const std::string& outPath, MergeCounts& counts) {
  const CellColumns oursCells = ours.Cells();
  if (SegmentBlock* block = ours.Segment()) {
    counts = MergeCells(base.Cells(), oursCells, theirs.Cells(), {block->Cells.data(), SegmentCells}, listener);
    return WriteFileAtomically(outPath, SegmentBytes(*block), SpecialTarget::WriteThrough);
  }
  MapValue& map = ours.Map();
  counts = MergeCells(base.Cells(), oursCells, theirs.Cells(), {map.Grid().Data(), CellGrid::Size}, listener);
  const MergedSize size = MergedSizeOf(oursCells, theirs.Cells());
  map.SetSize(size.Width, size.Height);
  return WriteMapFile(map, outPath, SpecialTarget::WriteThrough);
}

}  // namespace

int RunMerge(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (std::string problem = ParseArgs(args, {"--json"}, {"-o", "--name", "--conflicts", "--picture", "--libs"}, parsed);
      !problem.empty())
    return UsageError(err, "merge", problem);
  if (parsed.Positional.size() != 3) return UsageError(err, "merge", "takes BASE, OURS and THEIRS");
  if (parsed.Values.count("-o") == 0) return UsageError(err, "merge", "-o OUT is missing");
  const std::string& basePath = parsed.Positional[0];
  const std::string& oursPath = parsed.Positional[1];
  const std::string& theirsPath = parsed.Positional[2];
  const std::string outPath = parsed.Values.at("-o");
  // What the report calls OUT: git hands the driver a temporary file in the map's place.
  const std::string outName = parsed.ValueOr("--name", outPath);
  std::optional<ComparePicture> picture;
  if (std::string problem = ParsePictureOptions(parsed, oursPath, picture); !problem.empty())
    return UsageError(err, "merge", problem);
  const ComparedKind kind = KindOfFile(oursPath);
  if (KindOfFile(theirsPath) != kind || (!CompareInput::HoldsNothing(basePath) && KindOfFile(basePath) != kind))
    return UsageError(err, "merge", "merges three maps or three segment files");

  CompareInput base(kind), ours(kind), theirs(kind);
  if (!base.ReadWhole(basePath, err, true) || !ours.ReadWhole(oursPath, err) || !theirs.ReadWhole(theirsPath, err))
    return ExitTrouble;

  const MergedSize merged = MergedSizeOf(ours.Cells(), theirs.Cells());
  ConflictList list;
  list.Base = SizeOf(base);
  list.Ours = SizeOf(ours);
  list.Theirs = SizeOf(theirs);
  list.Out = {merged.Width, merged.Height};
  std::optional<OutlinedCells> outlines;
  if (picture) outlines.emplace(merged.Width, merged.Height);
  MergeCollector collector(list, outlines ? &*outlines : nullptr);

  const bool toStandardOutput = IsStandardOutput(outPath);
  MergeCounts counts;
  const Result written = MergeIntoOurs(base, ours, theirs, collector, outPath, counts);
  list.CellsFromTheirs = counts.CellsFromTheirs;
  if (!written) {
    Report(err, outPath, written.Reason());
    return ExitTrouble;
  }

  std::string json;
  AppendConflictListJson(json, list);
  json += '\n';
  if (parsed.Values.count("--conflicts") != 0) {
    const std::string& conflictsPath = parsed.Values.at("--conflicts");
    if (Result updated = UpdateConflictFile(conflictsPath, list, json); !updated) {
      Report(err, conflictsPath, updated.Reason());
      return ExitTrouble;
    }
  }

  // A merged map on the standard output leaves the report to standard error.
  std::ostream& report = toStandardOutput ? err : out;
  {
    OutputBuffer buffer(report);
    std::string& text = buffer.Text();
    if (parsed.Has("--json")) {
      text += json;
    } else {
      if (list.Ours != list.Theirs)
        text += "sizes differ: ours " + SizeText(list.Ours) + ", theirs " + SizeText(list.Theirs) + "; " + Shown(outName) +
                " is " + SizeText(list.Out) + "\n";
      for (const MergeConflict& conflict : list.Conflicts) {
        AppendConflictWords(text, conflict);
        buffer.Spill();
      }
      const auto conflicts = static_cast<std::int64_t>(list.Conflicts.size());
      text += "Merged into " + Shown(outName) + ": " +
              CountText(list.CellsFromTheirs, "cell took changes", "cells took changes") + " from theirs, " +
              (conflicts == 0 ? "no conflicts" : CountText(conflicts, "conflict", "conflicts") + " (ours kept)") + "\n";
    }
  }
  if (picture && !WriteComparePicture(*picture, ours.Map(), *outlines, MergeOutlineColours, err)) return ExitTrouble;
  return FinishOutput(report, err, list.Conflicts.empty() ? ExitOk : ExitDiffers);
}

}  // namespace tarnwick::cli
