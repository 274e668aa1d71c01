#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace tarnwick {

// A segment plan: a grid of segment files of 40 x 40 cells each, named after the plan's
// identifier and the segment's place.
inline constexpr int SegmentCells = 40;

// Plans hold at most 900 columns and rows, so that a row or column number + 100 keeps three
// digits and no two segments of a plan share a name ("1001" "100" and "100" "1100" would).
inline constexpr std::int32_t MaxPlanSize = 900;

// Identifiers are at most 15 bytes of code page 936 text in the plan file.
inline constexpr std::size_t MaxIdentifierBytes = 15;

// The segment in plan column `col` and row `row` (both from 0): the identifier, then row + 100,
// then col + 100, in decimal. Identifier A, column 2, row 1: "A101102".
std::string SegmentName(std::string_view ident, std::int32_t col, std::int32_t row);

// The segment's file name: its name and ".sem".
std::string SegmentFileName(std::string_view ident, std::int32_t col, std::int32_t row);

// Text without the blanks (any byte up to a space) at its start and end.
std::string_view TrimBlanks(std::string_view text);

// Turns a typed or stored identifier (UTF-8) into the plan's identifier: without its blanks,
// cut to what 15 bytes of code page 936 hold. An identifier becomes part of file names, so one
// that holds "/", "\", ":" or a control character, or that is "." or "..", is refused, and so
// is one that code page 936 cannot hold. On failure `ident` is left as it was.
Result PrepareIdentifier(std::string_view text, std::string& ident);

// Refuses column or row counts outside 1..MaxPlanSize: a plan of no segments, or of fewer than
// none, is no plan, wherever it comes from.
Result CheckPlanCounts(std::int64_t cols, std::int64_t rows);

}  // namespace tarnwick
