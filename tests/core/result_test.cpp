/*
 * Builds results through the factory calls in one table and checks kind, success flag, bool
 * conversion and reason text of each. Of these rows only Success converts to true: a notice is not
 * ok, although it has a kind of its own.
 */
#include <gtest/gtest.h>

#include "core/util/result.h"

namespace tarnwick {
namespace {

TEST(ResultTest, AResultIsToldApartByItsKindNotItsText) {
  struct Case {
    const char* name;
    Result result;
    ResultKind kind;
    bool ok;
    const char* reason;
  };
  const Case cases[] = {
      {"success", Result::Success(), ResultKind::Done, true, ""},
      {"failure", Result::Failure("no such file"), ResultKind::Error, false, "no such file"},
      {"failure without a reason", Result::Failure(""), ResultKind::Cancelled, false, ""},
      {"cancelled", Result::Cancelled(), ResultKind::Cancelled, false, ""},
      {"notice", Result::Notice("취소 되었습니다"), ResultKind::Notice, false, "취소 되었습니다"},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    EXPECT_EQ(c.result.Kind(), c.kind) << c.name;
    EXPECT_EQ(c.result.Ok(), c.ok) << c.name;
    EXPECT_EQ(static_cast<bool>(c.result), c.ok) << c.name;
    EXPECT_EQ(c.result.Reason(), c.reason) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick
