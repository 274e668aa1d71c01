// Plan files (".mp"): a plan that reads, written back and read again, is the same plan; bytes
// that do not read leave the plan as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/segments/plan_file.h"

namespace {

bool SamePlan(const tarnwick::PlanFile& a, const tarnwick::PlanFile& b) {
  return a.Ident == b.Ident && a.Cols == b.Cols && a.Rows == b.Rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tarnwick::PlanFile untouched{"untouched", 7, 9};
  tarnwick::PlanFile plan = untouched;
  if (!tarnwick::ParsePlanBytes(bytes, plan).Ok()) {
    if (!SamePlan(plan, untouched)) std::abort();
    return 0;
  }
  std::string written;
  if (!tarnwick::PlanBytes(plan, written).Ok() || written.size() != tarnwick::PlanFileSize) std::abort();
  tarnwick::PlanFile again;
  if (!tarnwick::ParsePlanBytes(written, again).Ok() || !SamePlan(plan, again)) std::abort();
  return 0;
}
