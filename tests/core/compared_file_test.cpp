/*
 * Checks how map and segment files are recognised and read for a comparison. Reading is lenient
 * about missing cell data: it succeeds, fills in the header facts, and records in the extent
 * whether the body is whole. The caller has to ask the extent, directly or through
 * RequireWholeBody, before relying on the cells.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/compare/compared_file.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::TempDir;

// By the title where a file has one, by the name where it has none or cannot be read.
TEST(ComparedFile, KindByTitleThenByName) {
  TempDir dir;
  testing::WriteMarkedMap(dir / "map.sem", 2, 2);
  testing::WriteBytes(dir / ".merge_file_a", SegmentBytes(SegmentBlock{}));
  testing::WriteBytes(dir / "short.sem", "\x28");
  // The first two files have a title, which wins over the name: map.sem holds a map. The single
  // byte of short.sem is too little for one, so its name decides. Names are matched without regard
  // to case and by the last extension only, and a name with no extension counts as a map.
  const std::pair<std::string, ComparedKind> cases[] = {
      {"map.sem", ComparedKind::Map},         {".merge_file_a", ComparedKind::Segment},
      {"short.sem", ComparedKind::Segment},   {"absent.SEM", ComparedKind::Segment},
      {"absent.sem.map", ComparedKind::Map},  {"sem", ComparedKind::Map}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(KindOfFile(dir / name), kind) << name;
}

TEST(ComparedFile, AMapIsReadWithItsHeadersTitleAndAShortOneSaysSo) {
  TempDir dir;
  testing::WriteMarkedMap(dir / "a.map", 4, 3);
  std::string bytes = testing::ReadBytes(dir / "a.map");
  // The title is stored as a length byte followed by its characters. Only the first five are
  // overwritten, so the rest of the longer old title must be ignored.
  bytes[0] = 5;
  bytes.replace(1, 5, "Other");
  testing::WriteBytes(dir / "b.map", bytes);
  testing::WriteBytes(dir / "short.map", bytes.substr(0, bytes.size() - 1));

  MapValue map;
  HeaderFacts header;
  MapBodyExtent extent;
  ASSERT_TRUE(ReadMapToCompare(dir / "a.map", map, header, extent));
  EXPECT_EQ(header, (HeaderFacts{4, 3, "Quorvantelish"}));
  EXPECT_TRUE(RequireWholeBody(extent));
  EXPECT_EQ(map.MapGrid().At(1, 1).BackImage, 7);

  ASSERT_TRUE(ReadMapToCompare(dir / "b.map", map, header, extent));
  EXPECT_EQ(header.Title, "Other");

  ASSERT_TRUE(ReadMapToCompare(dir / "short.map", map, header, extent));
  const Result whole = RequireWholeBody(extent);
  EXPECT_FALSE(whole);
  EXPECT_NE(whole.Reason().find("cut short: it holds 179 of the 180 bytes"), std::string::npos) << whole.Reason();

  EXPECT_FALSE(ReadMapToCompare(dir / "missing.map", map, header, extent));
  EXPECT_FALSE(ReadMapToCompare(dir.Path(), map, header, extent));
}

TEST(ComparedFile, ASegmentsHeaderIsTakenAsItStands) {
  auto block = std::make_unique<SegmentBlock>();
  block->At(2, 3).Light = 4;
  const std::string bytes = SegmentBytes(*block);
  std::string narrow = bytes;
  narrow[0] = 20;  // 20 columns
  const struct {
    const char* what;
    std::string bytes;
    HeaderFacts header;
    bool whole;
  } cases[] = {
      {"as written", bytes, {40, 40, "Quorvantelish"}, true},
      {"a column short", bytes.substr(0, bytes.size() - 600), {40, 40, "Quorvantelish"}, false},
      {"20 columns, 20 there", narrow.substr(0, SegmentHeaderSize + 20 * 600), {20, 40, "Quorvantelish"}, true},
      {"20 columns, a byte short", narrow.substr(0, SegmentHeaderSize + 20 * 600 - 1), {20, 40, "Quorvantelish"}, false},
      {"no cells", bytes.substr(0, SegmentHeaderSize).replace(2, 1, 1, '\0'), {40, 0, "Quorvantelish"}, true},
  };
  for (const auto& c : cases) {
    auto read = std::make_unique<SegmentBlock>();
    HeaderFacts header;
    MapBodyExtent extent;
    ASSERT_TRUE(ParseSegmentToCompare(c.bytes, *read, header, extent)) << c.what;
    EXPECT_EQ(header, c.header) << c.what;
    EXPECT_EQ(extent.Whole(), c.whole) << c.what;
  }
  auto read = std::make_unique<SegmentBlock>();
  HeaderFacts header;
  MapBodyExtent extent;
  // Missing cells are tolerated above, but 51 bytes are refused outright.
  EXPECT_FALSE(ParseSegmentToCompare(bytes.substr(0, 51), *read, header, extent));
}

}  // namespace
}  // namespace tarnwick
