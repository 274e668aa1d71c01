#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/object_set.h"
#include "core/util/result.h"

namespace tarnwick {

// Object-set files ("set"): text lines ended by CR LF (the reader also takes LF or CR alone),
// read trimmed of spaces and control characters at both ends:
//   "NEW"     the numbers after it are in the current numbering (library x 65535 + image);
//             the writer puts it first
//   "[..."    a set header: starts a new set (the writer writes "[" slot index "]", so numbers
//             skip empty slots)
//   entry     eleven values, each followed by one space: Dx Dy TileIndex ObjectRef Marks Frames
//             Ticks Alpha LightValue DoorValue DoorOffsetValue; Alpha is "t" or "f", the four
//             32-bit values signed decimal, the bytes 0..255
// The reader never rejects a line: bad or missing values read as 0 (a byte keeps the low 8
// bits of its number), lines before the first header are skipped, and a set still empty at the
// end of the file is dropped. Lines of 20479 characters or more read as all-zero entries.

inline constexpr const char* DefaultObjectSetFile = "quorv.set";

// A number of an entry line. After "NEW" (newFormatSeen) it is ParseIntDef. Before it, in the
// old numbering of library x 10000 + image: the text must be a decimal 64-bit number (else
// `def`), whose low 32 bits v give (v mod 10000) + (v div 10000) x 65535, low 32 bits kept.
std::int32_t ParseSetNumber(std::string_view text, std::int32_t def, bool newFormatSeen);

// The sets of a file's text, in file order. Never fails.
std::vector<ObjectSet> ParseObjectSets(std::string_view text);

// The text the writer saves: "NEW", then a header and the entry lines for every non-empty slot.
std::string FormatObjectSets(const ObjectSetList& list);

// Reads the whole file, then replaces the list's sets by the file's (the clipboard stays) and
// clears its Modified flag. A file that is missing or cannot be read leaves the list as it was,
// and the result says why.
Result LoadObjectSets(ObjectSetList& list, const std::filesystem::path& file);

// Writes every non-empty slot through a temporary file that replaces `file` only once it is
// complete, then clears the list's Modified flag. On failure the old file and the flag stay.
Result SaveObjectSets(ObjectSetList& list, const std::filesystem::path& file);

// At start: "quorv.set" of `folder` (the working directory when empty), its name matched
// without regard to case. No such file is no failure: the list stays as it was. A file that
// is there but cannot be read leaves the list too, and the result says why.
Result LoadDefaultObjectSets(ObjectSetList& list, const std::filesystem::path& folder = {});

}  // namespace tarnwick
