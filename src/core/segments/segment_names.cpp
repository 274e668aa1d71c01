/*
 * Builds segment names from an identifier and a grid place, and checks the identifiers and counts
 * a plan is made of. PrepareIdentifier trims, checks, cuts and then checks again before it hands
 * anything out. SegmentName joins what it is given without a check, so its callers have to bring a
 * checked identifier and place.
 */
#include "core/segments/segment_names.h"

#include "core/segments/gbk_text.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

// The reason a name part would steer a path, or "" when it is safe.
std::string PathProblem(std::string_view ident) {
  if (ident == "." || ident == "..") return "the identifier \"" + std::string(ident) + "\" names a folder";
  for (std::size_t i = 0; i < ident.size(); ++i) {
    const auto byte = static_cast<unsigned char>(ident[i]);
    // Comparing single bytes is enough: in UTF-8 no byte of a multi-byte character is below 0x80.
    if (byte == '/' || byte == '\\' || byte == ':')
      return std::string("the identifier may not hold \"") + static_cast<char>(byte) + "\"";
    if (byte < 0x20 || byte == 0x7F) return "the identifier may not hold a control character";
    // U+0080..U+009F, the C1 controls, are C2 80..C2 9F in UTF-8.
    if (byte == 0xC2 && i + 1 < ident.size()) {
      // Only after C2 do 80..9F make a control character; C3 85, for instance, is an ordinary
      // letter.
      const auto next = static_cast<unsigned char>(ident[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return "the identifier may not hold a control character";
    }
  }
  return {};
}

}  // namespace

std::string SegmentName(std::string_view ident, std::int32_t col, std::int32_t row) {
  // Widened before adding, so a row or column near the int32 limit cannot overflow.
  return std::string(ident) + std::to_string(std::int64_t{row} + 100) + std::to_string(std::int64_t{col} + 100);
}

std::string SegmentFileName(std::string_view ident, std::int32_t col, std::int32_t row) {
  return SegmentName(ident, col, row) + ".sem";
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

Result PrepareIdentifier(std::string_view text, std::string& ident) {
  const std::string_view trimmed = TrimBlanks(text);
  if (std::string problem = PathProblem(trimmed); !problem.empty()) return Result::Failure(problem);
  // The limit counts code page 936 bytes, not UTF-8 ones: eight Chinese characters take 16 there
  // and are cut, seven take 14 and fit.
  std::string gbk;
  if (!Utf8ToGbk(trimmed, gbk))
    return Result::Failure("the identifier holds characters that code page 936 cannot store");
  std::string cut;
  if (Result decoded = GbkToUtf8(CutGbk(gbk, MaxIdentifierBytes), cut); !decoded) return decoded;
  // Cutting can leave a blank at the end, or a name such as "..".
  const std::string_view result = TrimBlanks(cut);
  if (std::string problem = PathProblem(result); !problem.empty()) return Result::Failure(problem);
  // Assigned last, so each earlier return leaves the caller's text alone; copied because result
  // only views the local cut.
  ident = std::string(result);
  return Result::Success();
}

Result CheckPlanCounts(std::int64_t cols, std::int64_t rows) {
  if (cols < 1 || cols > MaxPlanSize) return Result::Failure("a plan has 1 to 900 columns, not " + std::to_string(cols));
  if (rows < 1 || rows > MaxPlanSize) return Result::Failure("a plan has 1 to 900 rows, not " + std::to_string(rows));
  return Result::Success();
}

}  // namespace tarnwick
