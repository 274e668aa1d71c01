/*
 * Pins down the edge cases of the text helpers and the fixed sequence of the random generator.
 * Most tests run a table of inputs through one function; the last SplitToken test feeds each rest
 * back in until the line is used up, the way a line of values is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/program_random.h"
#include "core/util/text_helpers.h"

namespace tarnwick {
namespace {

struct ParseCase {
  const char* text;
  std::int32_t expected;
};

// The default is -9 because no successful case yields it, so a fallback cannot pass for a parsed
// number. A dollar sign marks hexadecimal only after a sign: "-$10" is -16, but "$10" falls back.
TEST(ParseIntDef, ReadsNumbersAndFallsBackToTheDefault) {
  const ParseCase cases[] = {
      {"", -9},           {" 5", -9},          {"abc", -9},        {"12", 12},
      {"+7", 7},          {"-7", -7},          {"007", 7},         {"0x1F", 31},
      {"0X1f", 31},       {"-$10", -16},       {"+$ff", 255},      {"$10", -9},
      {"12a", -9},        {"-", -9},           {"+", -9},          {"0x", -9},
      {"1 2", -9},        {"-0x10", -16},      {"0xFFFFFFFF", -1}, {"0x100000001", 1},
      // Numbers beyond 32 bits keep their low 32 bits, computed without overflow.
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"4294967297", 1},
      {"-2147483649", 2147483647},
      {"9223372036854775807", -1},
      {"-9223372036854775808", 0},
      // Beyond 64 bits the conversion fails.
      {"9223372036854775808", -9},
      {"99999999999999999999999", -9},
      {"0x1FFFFFFFFFFFFFFFF", -9},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIntDef(c.text, -9), c.expected) << "text: \"" << c.text << "\"";
}

TEST(FileTitle, DropsFolderAndExtension) {
  // A dot in a folder name is not an extension. "x.y.map" keeps its inner dot, yet "a.mapx.map"
  // gives "a", since an inner ".map" also ends the title.
  const std::pair<const char*, const char*> cases[] = {
      {"a.map.map", "a"},
      {"C:\\maps\\town.map", "town"},
      {"/home/user/maps/x.y.map", "x.y"},
      {"maps/noext", "noext"},
      {"dir.d/file", "file"},
      {"Tiles.qbl", "Tiles"},
      {"D:\\lib\\Objects2.qbl", "Objects2"},
      {"a.mapx.map", "a"},
      {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(FileTitle(path), title) << "path: " << path;
}

TEST(MinOf, TakesTheSmaller) {
  EXPECT_EQ(MinOf(3, -4), -4);
  // Extremes like these would overflow a comparison made by subtraction.
  EXPECT_EQ(MinOf(-2147483647 - 1, 2147483647), -2147483647 - 1);
}

struct SplitCase {
  std::string text;
  std::string token;
  std::string rest;
};

// Leading separators are skipped and one separator after the token is consumed, so "12  34" leaves
// " 34". A run of 20478 characters still counts as a token; one more and both token and rest come
// back empty.
TEST(SplitToken, TakesOneTokenAndKeepsTheRest) {
  const SplitCase cases[] = {
      {"12  34", "12", " 34"},
      {" 34", "34", ""},
      {"  a b", "a", "b"},
      {"   ", "", ""},
      {"", "", ""},
      {"word", "word", ""},
      {"a ", "a", ""},
      {std::string(20478, 'x'), std::string(20478, 'x'), ""},
      {std::string(20479, 'x'), "", ""},
      {std::string(20480, ' ') + "a", "", ""},
  };
  for (const auto& c : cases) {
    // A leftover value shows that an empty result really overwrites the token.
    std::string token = "stale";
    const std::string rest = SplitToken(c.text, token, " ");
    EXPECT_EQ(token, c.token) << "text of length " << c.text.size();
    EXPECT_EQ(rest, c.rest) << "text of length " << c.text.size();
  }
}

TEST(SplitToken, WalksALineValueByValue) {
  std::string line = "1 -2 -1 65540 0 0 0 f 0 0 0 ";
  std::vector<std::string> values;
  std::string token;
  // The trailing space ends the last token and leaves an empty rest, so no empty twelfth value
  // appears.
  while (!line.empty()) {
    line = SplitToken(line, token, " ");
    values.push_back(token);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"1", "-2", "-1", "65540", "0", "0", "0", "f", "0", "0", "0"}));
}

TEST(ProgramRandom, GivesTheSameSequenceEveryRun) {
  ProgramRandom first;
  ProgramRandom second;
  const std::int32_t expectedBelowFive[] = {0, 0, 4, 1, 1, 3, 1, 0};
  for (std::int32_t expected : expectedBelowFive) {
    EXPECT_EQ(first.Below(5), expected);
    // Interleaving two generators shows that neither advances the other.
    EXPECT_EQ(second.Below(5), expected);
  }
  EXPECT_EQ(first.State(), 694906232u);

  ProgramRandom wide;
  // These match the first five draws above, scaled to a wider range: 861 of 1000 corresponds to 4
  // of 5, and 202 to 1.
  const std::int32_t expectedBelowThousand[] = {0, 31, 861, 202, 272};
  for (std::int32_t expected : expectedBelowThousand) EXPECT_EQ(wide.Below(1000), expected);
}

}  // namespace
}  // namespace tarnwick
