#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "core/compare/change_outlines.h"
#include "core/compare/map_diff.h"

namespace tarnwick::cli {

// Output that goes out in pieces of a few kilobytes: a diff of a million cells is one text
// reused, not a million.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::ostream& out) : out_(out) {}
  ~OutputBuffer() { Flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  std::string& Text() { return text_; }
  // Writes what is held once it is a few kilobytes.
  void Spill();
  void Flush();

 private:
  std::ostream& out_;
  std::string text_;
};

// The cells in which two maps differ, as diff and plan diff print them: in words, a line for
// each layer that changed ("(12, 40) tiles: image 3 (set 0, piece 3) -> none"), or as the
// objects of a JSON list, {"x", "y", "changes": [{"layer", "old", "new"}]}, comma-separated.
// Places are moved by an origin (a segment's place in its plan). Each cell is also marked for
// the picture, when there is one.
class DiffPrinter : public CellDiffListener {
 public:
  DiffPrinter(OutputBuffer& out, bool json, OutlinedCells* picture = nullptr);

  void SetOrigin(std::int32_t x, std::int32_t y);
  // Text that goes out before the next cell does, or at PrintHeading (a segment's heading), once.
  void SetHeading(std::string heading);
  // Prints the heading if it has not gone out yet.
  void PrintHeading();
  bool HeadingPrinted() const { return headingPrinted_; }
  void CellDiffers(std::int32_t x, std::int32_t y, std::span<const LayerChange> changes) override;

  std::int64_t Cells() const { return cells_; }
  std::int64_t Changes() const { return changes_; }
  // In JSON: the next cell begins a new list.
  void StartList() { listed_ = 0; }

 private:
  OutputBuffer& out_;
  bool json_;
  OutlinedCells* picture_;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
  std::int64_t cells_ = 0;
  std::int64_t changes_ = 0;
  std::int64_t listed_ = 0;
  std::string heading_;
  bool headingPrinted_ = false;
};

// "(x, y) " as the words of diff and merge begin a cell's line.
void AppendPlace(std::string& text, std::int32_t x, std::int32_t y);

// The headers' differences, in words ("size: 3 x 2 -> 4 x 2", "title: ..." lines) or as the
// JSON member "header": {"size": {"old": {"width", "height"}, "new": ...}, "title": {"old", "new"}}
// holding only what differs.
void AppendHeaderWords(std::string& text, const HeaderFacts& a, const HeaderFacts& b, HeaderDifference difference);
void AppendHeaderJson(std::string& text, const HeaderFacts& a, const HeaderFacts& b, HeaderDifference difference);

// "1 cell" or "N cells", with the words given for one and for more.
std::string CountText(std::int64_t count, const char* one, const char* many);

// "N cells differ (M changes)"
std::string DiffSummary(std::int64_t cells, std::int64_t changes);

// Outside text (a file name, a title) as a JSON string, quotes included; bytes that are no
// UTF-8 become U+FFFD.
std::string JsonText(std::string_view text);

// Ends a command that printed to `out`: a write that failed (a full disk, a reader that went
// away) is named, and is trouble whatever the comparison found.
int FinishOutput(std::ostream& out, std::ostream& err, int code);

}  // namespace tarnwick::cli
