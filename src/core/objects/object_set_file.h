#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/object_set.h"
#include "core/util/file_access.h"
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

// Takes the sets of a set file in file order, as the reader meets them.
class ObjectSetVisitor {
 public:
  virtual ~ObjectSetVisitor() = default;
  // A set starts. It is announced only once it is sure to be kept: at its first entry, or at
  // the next header when it has none.
  virtual void BeginSet() = 0;
  // An entry of the set begun last.
  virtual void AddEntry(const ObjectSetEntry& entry) = 0;
};

// The lines of a set file that the reader could not take as they are written: an entry line
// with values missing, left over, not numbers or out of their field's range, a line too long to
// split, and text before the first header. The rules above still read them; these say where a
// damaged file lost something, so that it is not saved back unnoticed.
struct SetFileProblems {
  static constexpr std::size_t MaxNamedLines = 20;

  std::size_t Count = 0;           // such lines in all
  std::vector<std::size_t> Lines;  // the first MaxNamedLines of them, numbered from 1
  // The file ends inside a line, as a file cut short does (a saved file ends its last line).
  std::size_t EndsInsideLine = 0;  // that line's number, 0 for none

  bool Any() const { return Count != 0 || EndsInsideLine != 0; }
};

// Reads set-file text fed in pieces of any size; a piece may end anywhere, even between the
// CR and the LF of a line end. Of a line it keeps no more than the length rule needs, so a
// file of any size is read in the room of one short line.
class ObjectSetReader {
 public:
  explicit ObjectSetReader(ObjectSetVisitor& visitor) : visitor_(visitor) {}

  void Feed(std::string_view bytes);
  // The text has ended: an unended last line is read, a set still empty is dropped.
  void Finish();
  const SetFileProblems& Problems() const { return problems_; }

 private:
  // Keeps the part of a line that a piece ends inside.
  void Hold(std::string_view part);
  // The line ends with `tail`: what was held, if anything, and the tail make it.
  void EndLine(std::string_view tail);
  void ReadLine(std::string_view line);
  void NoteProblem();

  ObjectSetVisitor& visitor_;
  // The line held so far without its leading blanks, up to its last character that is no
  // blank, and the blanks met after that, which count only if more text follows them. Together
  // they never hold more than the length of a line that is not split.
  std::string line_;
  std::string blanks_;
  bool overlong_ = false;  // the trimmed line is too long to be split
  bool afterCr_ = false;   // a LF now ends no line: the CR before it did
  bool newFormatSeen_ = false;
  bool inSet_ = false;         // a header has been met
  bool setAnnounced_ = false;  // the current set has been given to the visitor
  std::size_t lineNumber_ = 1;  // of the line being read
  SetFileProblems problems_;
};

// Feeds a regular file to the reader piece by piece. Fails as OpenRegularFile does, or with the
// system's reason for a read that failed (the visitor may have had part of the file by then).
// `problems`, when given, receives the lines the reader could not take as written.
Result ReadObjectSetFile(const std::filesystem::path& file, ObjectSetVisitor& visitor,
                         SetFileProblems* problems = nullptr);

// The sets of a file's text, in file order. Never fails.
std::vector<ObjectSet> ParseObjectSets(std::string_view text);

// Makes set-file text piece by piece for a sink: "NEW" first, then the headers and entry lines
// it is given, in pieces of a bounded size. After a failure of the sink it drops the rest.
class ObjectSetWriter {
 public:
  explicit ObjectSetWriter(ByteSink sink);

  void Header(std::size_t slotIndex);
  void Entry(const ObjectSetEntry& entry);
  // Hands over what is still held; answers the first failure of the sink.
  Result Finish();
  bool Failed() const { return !status_; }

 private:
  void FlushIfFull();
  void Flush();

  ByteSink sink_;
  std::string pending_;
  Result status_ = Result::Success();
};

// The text the writer saves: "NEW", then a header and the entry lines for every non-empty slot.
std::string FormatObjectSets(const ObjectSetList& list);

// Reads the file, then replaces the list's sets by the file's (the clipboard stays) and clears
// its Modified flag and its history. A file that is missing, cannot be read or does not fit in
// memory leaves the list as it was, and the result says why. `problems`, when given, receives
// the lines of a file that loaded but could not all be taken as written.
Result LoadObjectSets(ObjectSetList& list, const std::filesystem::path& file, SetFileProblems* problems = nullptr);

// Writes every non-empty slot through a temporary file that replaces `file` only once it is
// complete, then clears the list's Modified flag. On failure the old file and the flag stay.
Result SaveObjectSets(ObjectSetList& list, const std::filesystem::path& file);

// At start: "quorv.set" of `folder` (the working directory when empty), its name matched
// without regard to case. No such file is no failure: the list stays as it was. A file that
// is there but cannot be read leaves the list too, and the result says why.
Result LoadDefaultObjectSets(ObjectSetList& list, const std::filesystem::path& folder = {},
                             SetFileProblems* problems = nullptr);

}  // namespace tarnwick
