// ParseIntDef, SplitToken and FileTitle on any text, each against what it promises.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/util/text_helpers.h"
#include "fuzz_support.h"

namespace {

// Aborting is what the fuzzer reports as a failure, so it works even where assert is compiled out.
void Check(bool condition) {
  if (!condition) std::abort();
}

// Takes at most one sign and then needs a digit: "-12" passes, while "", "+" and "+-1" do not.
bool IsDecimal(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void CheckParseIntDef(std::string_view text) {
  constexpr std::int32_t Default = -777;
  const std::int32_t value = tarnwick::ParseIntDef(text, Default);
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '+' || text[0] == '-')) {
    Check(value == Default);
    return;
  }
  // Plain decimal that fits 64 bits: the low 32 bits of it.
  if (IsDecimal(text)) {
    // std::from_chars reads a leading minus but stops at a plus, so only the plus is cut off.
    std::string_view digits = text[0] == '+' ? text.substr(1) : text;
    std::int64_t wide = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    // 4294967295 fits 64 bits and must come back as -1, and 4294967296 as 0. A number too long for
    // 64 bits must give the default instead.
    if (error == std::errc() && end == digits.data() + digits.size())
      Check(value == static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide))));
    else if (error == std::errc::result_out_of_range)
      Check(value == Default);
  }
}

void CheckSplitToken(std::string_view text, std::string_view dividers) {
  // Filled beforehand so that a token left unwritten shows up, for instance when the text holds
  // nothing but dividers and the token must be empty.
  std::string token = "stale";
  const std::string rest = tarnwick::SplitToken(text, token, dividers);
  if (text.size() >= 20479) {
    Check(token.empty() && rest.empty());
    return;
  }
  // token is the first run of non-dividers; rest is what follows the divider after it.
  std::size_t start = 0;
  while (start < text.size() && dividers.find(text[start]) != std::string_view::npos) ++start;
  std::size_t end = start;
  while (end < text.size() && dividers.find(text[end]) == std::string_view::npos) ++end;
  // With "," as divider, ",,ab,,cd" has start 2 and end 4: the token is "ab" and the rest ",cd",
  // since just one divider after the token is dropped.
  Check(token == text.substr(start, end - start));
  Check(rest == (end < text.size() ? text.substr(end + 1) : std::string_view()));
}

void CheckFileTitle(std::string_view text) {
  const std::string title = tarnwick::FileTitle(text);
  Check(title.size() <= text.size());
  Check(title.find_first_of("/\\") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const tarnwick::fuzz::TextInput parts = tarnwick::fuzz::SplitTextInput(input);
  CheckParseIntDef(parts.Text);
  CheckSplitToken(parts.Text, parts.Dividers);
  CheckFileTitle(parts.Text);
  return 0;
}
