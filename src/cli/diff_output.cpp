/*
 * Turns the differences between two maps into lines of words or pieces of JSON, gathered in one
 * reused buffer. DiffPrinter takes one call for each differing cell, appends to the OutputBuffer's
 * text and lets it spill to the stream. It writes the commas between cells but not the brackets
 * around their list, and StartList has to come before a second list. The buffer must be flushed
 * before FinishOutput, which judges the stream's state.
 */
#include "cli/diff_output.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "cli/shown_text.h"
#include "core/compare/layer_words.h"

namespace tarnwick::cli {

namespace {

constexpr std::size_t SpillBytes = 64 * 1024;

void AppendSize(std::string& text, const HeaderFacts& header) {
  AppendNumber(text, header.Width);
  text += " x ";
  AppendNumber(text, header.Height);
}

std::string SizeJson(const HeaderFacts& header) {
  return "{\"width\":" + std::to_string(header.Width) + ",\"height\":" + std::to_string(header.Height) + "}";
}

}  // namespace

void OutputBuffer::Spill() {
  // Checked after a whole cell has been appended, so the text can run past the threshold by that
  // cell's length.
  if (text_.size() >= SpillBytes) Flush();
}

void OutputBuffer::Flush() {
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

DiffPrinter::DiffPrinter(OutputBuffer& out, bool json, OutlinedCells* picture)
    : out_(out), json_(json), picture_(picture) {}

void DiffPrinter::SetOrigin(std::int32_t x, std::int32_t y) {
  originX_ = x;
  originY_ = y;
}

// A heading still waiting is replaced, so a segment in which nothing was printed leaves no heading
// behind.
void DiffPrinter::SetHeading(std::string heading) {
  heading_ = std::move(heading);
  headingPrinted_ = false;
}

void DiffPrinter::PrintHeading() {
  if (!headingPrinted_) out_.Text() += heading_;
  headingPrinted_ = true;
}

void AppendPlace(std::string& text, std::int32_t x, std::int32_t y) {
  text += '(';
  AppendNumber(text, x);
  text += ", ";
  AppendNumber(text, y);
  text += ") ";
}

void DiffPrinter::CellDiffers(std::int32_t x, std::int32_t y, std::span<const LayerChange> changes) {
  PrintHeading();
  ++cells_;
  changes_ += static_cast<std::int64_t>(changes.size());
  // With the origin at (100, 50), cell (3, 4) is printed and marked as (103, 54).
  const std::int32_t placeX = originX_ + x, placeY = originY_ + y;
  if (picture_ != nullptr) {
    picture_->Mark(placeX, placeY, DiffOutlineKind(LayersOf(changes)));
  }
  std::string& text = out_.Text();
  if (json_) {
    // The comma hangs on listed_, not cells_: StartList resets listed_ for each list while cells_
    // keeps the total.
    text += listed_++ == 0 ? "{" : ",{";
    AppendJsonNumber(text, "x", placeX);
    text += ',';
    AppendJsonNumber(text, "y", placeY);
    text += ",\"changes\":[";
    for (const LayerChange& change : changes) {
      text += &change == changes.data() ? "{\"layer\":\"" : ",{\"layer\":\"";
      text += CellLayerName(change.Layer);
      text += "\",";
      AppendJsonNumber(text, "old", change.Old);
      text += ',';
      AppendJsonNumber(text, "new", change.New);
      text += '}';
    }
    text += "]}";
  } else {
    for (const LayerChange& change : changes) {
      AppendPlace(text, placeX, placeY);
      AppendLayerValuesWords(text, change.Layer, {{"", change.Old}, {" -> ", change.New}});
      text += '\n';
    }
  }
  out_.Spill();
}

std::string CountText(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string DiffSummary(std::int64_t cells, std::int64_t changes) {
  return CountText(cells, "cell differs", "cells differ") + " (" + CountText(changes, "change", "changes") + ")";
}

void AppendHeaderWords(std::string& text, const HeaderFacts& a, const HeaderFacts& b, HeaderDifference difference) {
  if (difference.Size) {
    text += "size: ";
    AppendSize(text, a);
    text += " -> ";
    AppendSize(text, b);
    text += '\n';
  }
  if (difference.Title) text += "title: \"" + Shown(a.Title) + "\" -> \"" + Shown(b.Title) + "\"\n";
}

void AppendHeaderJson(std::string& text, const HeaderFacts& a, const HeaderFacts& b, HeaderDifference difference) {
  text += "\"header\":{";
  if (difference.Size) text += "\"size\":{\"old\":" + SizeJson(a) + ",\"new\":" + SizeJson(b) + "}";
  // Needed only between two members; with no difference at all the result is an empty "header"
  // object.
  if (difference.Size && difference.Title) text += ',';
  if (difference.Title) text += "\"title\":{\"old\":" + JsonText(a.Title) + ",\"new\":" + JsonText(b.Title) + "}";
  text += '}';
}

std::string JsonText(std::string_view text) {
  // The library's default handler throws on bytes that are not UTF-8, which would end the command
  // over one odd title.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int FinishOutput(std::ostream& out, std::ostream& err, int code) {
  // A stream stays failed after a bad write, so this test also finds errors from earlier pieces.
  if (out.flush()) return code;
  Report(err, "standard output", "write failed");
  return ExitTrouble;
}

}  // namespace tarnwick::cli
