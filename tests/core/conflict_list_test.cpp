/*
 * Checks the JSON form of a merge's conflict list, from writing it and parsing it back to reading
 * it from disk. The writer's exact text is fixed, while the parser is looser: it takes keys in any
 * order and skips unknown ones. Known keys are held to their type and range, and a refused text
 * must leave the caller's list unchanged. The sample list serves both as the value to write and as
 * the contents that a failed parse must preserve.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/compare/conflict_list.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

ConflictList SampleList() {
  // The merged size takes the larger width and the larger height: 14 from theirs and 12 from ours.
  // The conflicts reach into areas that only one side covers. Row 11 lies below the 9 rows of
  // theirs, and column 13 lies right of the 10 columns of ours, yet both are inside 14 x 12.
  return {.Base = {10, 12},
          .Ours = {10, 12},
          .Theirs = {14, 9},
          .Out = {14, 12},
          .CellsFromTheirs = 17,
          .Conflicts = {{0, 0, CellLayer::BigTile, 1, 2, 3},
                        {3, 11, CellLayer::Object, 0, 5u << 16 | 7, 0x7FFF},
                        {13, 2, CellLayer::Marks, LayerValueLimit(CellLayer::Marks), 0, 1}}};
}

std::string Json(const ConflictList& list) {
  std::string text;
  AppendConflictListJson(text, list);
  return text;
}

TEST(ConflictList, ReadsBackWhatItWrites) {
  const ConflictList list = SampleList();
  const std::string json = Json(list);
  // Values are written packed, as the layer stores them: 5u << 16 | 7 appears as 5 * 65536 + 7 =
  // 327687, not split into library and image.
  const ConflictList one{{2, 2}, {2, 2}, {3, 2}, {3, 2}, 1, {{2, 1, CellLayer::Object, 0, 5u << 16 | 7, 0x7FFF}}};
  EXPECT_EQ(Json(one), R"({"sizes":{"base":{"width":2,"height":2},"ours":{"width":2,"height":2},)"
                       R"("theirs":{"width":3,"height":2},"out":{"width":3,"height":2}},"fromTheirs":1,)"
                       R"("conflicts":[{"x":2,"y":1,"layer":"objects","base":0,"ours":327687,"theirs":32767}]})");
  ConflictList read;
  const Result parsed = ParseConflictList(json, read);
  ASSERT_TRUE(parsed) << parsed.Reason();
  EXPECT_EQ(read, list);

  ConflictList empty;
  // The list still holds the sample's three conflicts at this point, so the parser must replace
  // its contents and not append to them.
  ASSERT_TRUE(ParseConflictList(Json(ConflictList{}), read));
  EXPECT_EQ(read, empty);
}

TEST(ConflictList, TakesTheKeysInAnyOrderAndPassesOverOthers) {
  // The conflicts come before the sizes, so whether (2, 1) lies inside the 3 x 2 result can be
  // settled only once both are known. Unknown keys appear at the top level and inside a conflict,
  // some with nested lists and objects, and must be skipped whole without disturbing the keys that
  // follow.
  const std::string json = R"({"conflicts":[{"theirs":3,"layer":"doors","y":1,"x":2,"base":1,"ours":2,"note":{"a":[1]}}],)"
                           R"("fromTheirs":0,"tool":"any","more":[[1,{"b":2}],{"c":[3]}],"sizes":{"out":{"height":2,"width":3},"base":{"width":1,"height":1},)"
                           R"("ours":{"width":1,"height":1},"theirs":{"width":3,"height":2}}})";
  ConflictList read;
  const Result parsed = ParseConflictList(json, read);
  ASSERT_TRUE(parsed) << parsed.Reason();
  // Ends the test on a wrong count, because the next check indexes the first conflict.
  ASSERT_EQ(read.Conflicts.size(), 1u);
  EXPECT_EQ(read.Conflicts[0], (MergeConflict{2, 1, CellLayer::Door, 1, 2, 3}));
  EXPECT_EQ(read.Out, (MapSize{3, 2}));
}

// Each bad place is named and the list is left as it was.
TEST(ConflictList, RefusesJsonOfAnotherForm) {
  // A valid set of sizes without the outer braces, so that a case can put it together with the one
  // part that is wrong. With a merged map of 4 x 4 the valid columns are 0 to 3, which is why x =
  // 4 is refused.
  const std::string sizes = R"("sizes":{"base":{"width":4,"height":4},"ours":{"width":4,"height":4},)"
                            R"("theirs":{"width":4,"height":4},"out":{"width":4,"height":4}})";
  const std::string conflict = R"({"x":1,"y":1,"layer":"tiles","base":1,"ours":2,"theirs":3})";
  const struct {
    std::string json;
    // A part of the expected reason. Conflicts are numbered from 1 in messages: the unknown layer
    // stands in the second entry, after a valid one, and is reported as conflict 2.
    const char* named;
  } cases[] = {
      {"", "not JSON"},
      {"{", "not JSON"},
      {"[]", "not a JSON object"},
      {"{" + sizes + R"(,"fromTheirs":0})", "\"conflicts\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":{}})", "\"conflicts\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[1]})", "other than objects"},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[[]]})", "other than objects"},
      {R"({"fromTheirs":0,"conflicts":[]})", "\"sizes\""},
      {R"({"sizes":{"base":{"width":4,"height":4}},"fromTheirs":0,"conflicts":[]})", "ours"},
      {R"({"sizes":{"base":{"width":1000,"height":4},"ours":{"width":4,"height":4},"theirs":{"width":4,"height":4},)"
       R"("out":{"width":4,"height":4}},"fromTheirs":0,"conflicts":[]})",
       "\"width\" is outside 0..999"},
      {"{" + sizes + R"(,"fromTheirs":-1,"conflicts":[]})", "\"fromTheirs\""},
      {"{" + sizes + R"(,"conflicts":[]})", "\"fromTheirs\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[)" + conflict + R"(,{"x":1,"y":1,"layer":"roofs","base":1,"ours":2,"theirs":3}]})",
       "conflict 2: \"layer\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":1,"y":1,"layer":"lights","base":256,"ours":2,"theirs":3}]})",
       "conflict 1: \"base\" is outside 0..255"},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":1.5,"y":1,"layer":"lights","base":1,"ours":2,"theirs":3}]})",
       "conflict 1: \"x\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":"1","y":1,"layer":"lights","base":1,"ours":2,"theirs":3}]})",
       "conflict 1: \"x\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":1,"y":1,"layer":"lights","base":1,"theirs":3}]})",
       "conflict 1: \"ours\""},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":4,"y":1,"layer":"lights","base":1,"ours":2,"theirs":3}]})",
       "conflict 1: lies outside the merged map"},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":1,"y":-1,"layer":"lights","base":1,"ours":2,"theirs":3}]})",
       "conflict 1: \"y\""},
      // Shapes the form has no place for, which are let go as they are parsed.
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[[{"x":1}]]})", "other than objects"},
      {"{" + sizes + R"(,"fromTheirs":[0,1],"conflicts":[]})", "\"fromTheirs\" is missing"},
      {R"({"sizes":{"base":[4,4],"ours":{"width":4,"height":4},"theirs":{"width":4,"height":4},)"
       R"("out":{"width":4,"height":4}},"fromTheirs":0,"conflicts":[]})",
       "sizes: \"base\" is missing or not an object"},
      {"{" + sizes + R"(,"fromTheirs":0,"conflicts":[{"x":[1],"y":1,"layer":"lights","base":1,"ours":2,"theirs":3}]})",
       "conflict 1: \"x\" is missing"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that a list changed by one failed parse cannot affect the next.
    ConflictList list = SampleList();
    const Result parsed = ParseConflictList(c.json, list);
    EXPECT_FALSE(parsed) << c.json;
    EXPECT_NE(parsed.Reason().find(c.named), std::string::npos) << c.json << "\n" << parsed.Reason();
    EXPECT_EQ(list, SampleList()) << c.json;
  }
}

TEST(ConflictList, IsReadFromARegularFileOnly) {
  testing::TempDir dir;
  const std::string json = Json(SampleList());
  testing::WriteBytes(dir / "list.json", json);
  ConflictList list;
  ASSERT_TRUE(ReadConflictList(dir / "list.json", list));
  EXPECT_EQ(list, SampleList());
  // Opening a directory can succeed on some platforms, so the reader has to refuse it as firmly as
  // a missing file.
  EXPECT_FALSE(ReadConflictList(dir.Path(), list));
  EXPECT_FALSE(ReadConflictList(dir / "missing.json", list));
}

}  // namespace
}  // namespace tarnwick
