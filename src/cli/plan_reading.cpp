/*
 * Wraps the reading of a plan and the listing of its folder so that a command gets a plain bool,
 * with any failure already reported under the path concerned.
 */
#include "cli/plan_reading.h"

#include "cli/command_line.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_folder.h"
#include "core/util/result.h"

namespace tarnwick::cli {

bool ReadPlanForCommand(const std::string& path, PlanFile& plan, std::ostream& err) {
  const Result read = ReadPlanFile(path, plan, PlanLength::Exactly24Bytes);
  if (!read) FileError(err, path, read.Reason());
  return read.Ok();
}

bool ListSegmentsForCommand(const std::filesystem::path& folder, SegmentFolder& segments, std::ostream& err) {
  const Result listed = SegmentFolder::List(folder, segments);
  // The prefix tells this failure from one in reading the plan itself.
  if (!listed) FileError(err, folder.string(), "cannot list the plan's folder: " + listed.Reason());
  return listed.Ok();
}

}  // namespace tarnwick::cli
