// The side file of a recovery file: what it keeps, what it refuses, and that reading it is
// bounded and never leaves the recovery folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/recovery/recovery_info.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteBytes;

// The plain case: no segment window, and names with characters outside ASCII, which have to come
// through the JSON unchanged.
RecoveryInfo PlainInfo() {
  RecoveryInfo info;
  info.FileName = "/maps/森林 forest.map";
  info.MapName = "森林 forest";
  info.WrittenAtMs = 1'700'000'000'123;
  return info;
}

TEST(RecoveryInfoTest, TheSideFileKeepsWhatItDescribes) {
  const RecoveryInfo plain = PlainInfo();
  RecoveryInfo segments = plain;
  RecoveredSegmentWindow window;
  window.PlanFolder = "/plans/island";
  window.Ident = "岛";
  window.Columns = 5;
  window.Rows = 4;
  window.LeftColumn = 2;
  window.TopRow = 1;
  // Only two corners get a name; the entries left at their defaults must come back the same too.
  window.Names[0][0] = "岛101102";
  window.Names[2][2] = "岛103104";
  segments.Segments = window;

  // Comparing whole infos also shows a window that gets lost, or one that appears where none was
  // written.
  for (const RecoveryInfo& info : {plain, segments}) {
    RecoveryInfo read;
    const std::string json = RecoveryInfoJson(info);
    ASSERT_TRUE(ParseRecoveryInfo(json, read)) << json;
    EXPECT_EQ(read, info) << json;
  }
}

TEST(RecoveryInfoTest, TimesAreWrittenAndReadAsIsoUtc) {
  struct Case {
    std::int64_t ms;
    const char* text;
  };
  // -1 is the awkward case: it has to round down to the second before and keep 999 ms, where
  // division toward zero would give second 0 and a remainder of -1.
  for (const Case& c : {Case{0, "1970-01-01T00:00:00.000Z"}, Case{1'700'000'000'123, "2023-11-14T22:13:20.123Z"},
                        Case{-1, "1969-12-31T23:59:59.999Z"}}) {
    EXPECT_EQ(IsoUtcText(c.ms), c.text);
    EXPECT_EQ(ParseIsoUtcText(c.text), c.ms) << c.text;
  }
  EXPECT_EQ(ParseIsoUtcText("2024-05-01T12:00:00Z"), std::int64_t{1'714'564'800'000}) << "milliseconds may be left out";
  // Among them a day that 2024 lacks although it is a leap year, an hour past 23, a missing Z, a
  // fraction of one digit, a space for the T and a year 0. A parser that carried such values over
  // would give a wrong time without a word.
  for (const char* bad : {"", "yesterday", "2024-02-30T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T12:00:00",
                          "2024-05-01T12:00:00.1Z", "2024-05-01 12:00:00Z", "0000-01-01T00:00:00Z"})
    EXPECT_FALSE(ParseIsoUtcText(bad)) << bad;
}

TEST(RecoveryInfoTest, DamagedSideFilesAreRefusedAndChangeNothing) {
  // Sound fields without their braces, so that a case can add to them.
  const std::string good = R"("fileName": "/maps/a.map", "mapName": "a", "writtenAt": "2024-05-01T12:00:00.000Z")";
  const std::string window = R"("planFolder": "/p", "ident": "A", "columns": 3, "rows": 3, "leftColumn": 0, "topRow": 0)";
  const std::string names = R"([["A100100","A101100","A102100"],["A100101","A101101","A102101"],["A100102","A101102","A102102"]])";
  // Only the window's fields vary; the names are sound, so a refusal comes from the fields under
  // test.
  const auto withWindow = [&](const std::string& fields) {
    return "{" + good + R"(, "segments": {)" + fields + R"(, "names": )" + names + "}}";
  };
  // Among the numbers, 3.5 is not whole, 1e300 and 18446744073709551615 fit no signed 64-bit
  // integer, and leftColumn 3 is past the last of 3 columns, which is 2. The last text is valid
  // JSON that its padding alone makes too long.
  const std::vector<std::string> table = {
      "",
      "not json",
      "[]",
      R"({"mapName": "a", "writtenAt": "2024-05-01T12:00:00.000Z"})",
      R"({"fileName": 7, "mapName": "a", "writtenAt": "2024-05-01T12:00:00.000Z"})",
      R"({"fileName": "/maps/a.map", "mapName": "a", "writtenAt": "yesterday"})",
      "{" + good + R"(, "segments": 3})",
      "{" + good + R"(, "segments": {)" + window + "}}",
      "{" + good + R"(, "segments": {)" + window + R"(, "names": [["A100100"]]}})",
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 3.5, "rows": 3, "leftColumn": 0, "topRow": 0)"),
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 1e300, "rows": 3, "leftColumn": 0, "topRow": 0)"),
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 18446744073709551615, "rows": 3, "leftColumn": 0, "topRow": 0)"),
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 0, "rows": 3, "leftColumn": 0, "topRow": 0)"),
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 901, "rows": 3, "leftColumn": 0, "topRow": 0)"),
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 3, "rows": 3, "leftColumn": 3, "topRow": 0)"),
      withWindow(R"("planFolder": "/p", "ident": "A", "columns": 3, "rows": 3, "leftColumn": 0, "topRow": -1)"),
      "{" + good + ", \"pad\": \"" + std::string(MaxRecoveryInfoBytes, 'x') + "\"}",
  };
  // The name set beforehand shows a parser that stores fields before it has checked the whole
  // text.
  RecoveryInfo untouched;
  untouched.MapName = "kept";
  for (const std::string& text : table) {
    RecoveryInfo info = untouched;
    const Result parsed = ParseRecoveryInfo(text, info);
    EXPECT_FALSE(parsed) << text.substr(0, 200);
    EXPECT_FALSE(parsed.Reason().empty()) << text.substr(0, 200);
    EXPECT_EQ(info, untouched) << text.substr(0, 200);
  }
  // The fields that the window cases vary do parse when unchanged, so those cases fail for their
  // change alone. Names follows the nesting of the JSON: [1][2] is the third name of the second
  // list.
  RecoveryInfo info;
  EXPECT_TRUE(ParseRecoveryInfo(withWindow(window), info));
  ASSERT_TRUE(info.Segments);
  EXPECT_EQ(info.Segments->Names[1][2], "A102101");
}

TEST(RecoveryInfoTest, OnlyABoundedRegularFileAtItsOwnNameIsRead) {
  TempDir dir;
  WriteBytes(dir / "good.json", RecoveryInfoJson(PlainInfo()));
  // The link's target has sound contents, so only its being a link can be the reason to refuse it.
  WriteBytes(dir / "outside.json", RecoveryInfoJson(PlainInfo()));
  fs::create_symlink(dir / "outside.json", dir / "link.json");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);  // opened for reading, it would wait for a writer
  fs::create_directory(dir / "folder.json");
  // Far larger than any side file: only the bound is read of it.
  WriteBytes(dir / "huge.json", std::string(4 * MaxRecoveryInfoBytes, ' ') + RecoveryInfoJson(PlainInfo()));

  struct Case {
    const char* name;
    const char* reason;  // empty: it reads
  };
  // The reasons are compared word for word, so a change to their wording must be made here too. A
  // reader that opened the FIFO and waited would hang this loop rather than fail it.
  for (const Case& c : {Case{"good.json", ""}, Case{"link.json", "a symbolic link, not a regular file"},
                        Case{"fifo.json", "a FIFO, not a regular file"}, Case{"folder.json", "a folder, not a regular file"},
                        Case{"huge.json", "larger than 65536 bytes"}, Case{"missing.json", "no such file"}}) {
    RecoveryInfo info;
    const Result read = ReadRecoveryInfo(dir / c.name, info);
    EXPECT_EQ(read.Ok(), std::string(c.reason).empty()) << c.name;
    EXPECT_EQ(read.Reason(), c.reason) << c.name;
    if (read) {
      EXPECT_EQ(info, PlainInfo());
    }
  }
}

}  // namespace
}  // namespace tarnwick
