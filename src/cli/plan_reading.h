#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace tarnwick {
struct PlanFile;
class SegmentFolder;
}  // namespace tarnwick

namespace tarnwick::cli {

// Reads a plan for a command; a file of another size than a plan's is named as such, so that a
// map given in the plan's place is not read as a plan. A failure is reported on `err`.
bool ReadPlanForCommand(const std::string& path, PlanFile& plan, std::ostream& err);

// Lists the plan's folder once for all its segments; a failure is reported on `err`, naming the
// folder.
bool ListSegmentsForCommand(const std::filesystem::path& folder, SegmentFolder& segments, std::ostream& err);

}  // namespace tarnwick::cli
