/*
 * Declares the entry points of the commands, which share one signature so that they can be called
 * alike.
 */
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarnwick::cli {

// Each command gets the words after its name and answers an exit code.
using CommandArgs = std::vector<std::string>;

int RunInfo(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunConvertOld(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunDemo(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunExport(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunApply(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunPlan(const CommandArgs& args, std::ostream& out, std::ostream& err);
// With --json the sets are printed to `out`; with --from-json the result goes to the file named by
// -o and `out` stays untouched.
int RunSets(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunDiff(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunMerge(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunCells(const CommandArgs& args, std::ostream& out, std::ostream& err);
int RunGitSetup(const CommandArgs& args, std::ostream& out, std::ostream& err);
// "plan diff", dispatched by RunPlan.
int RunPlanDiff(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace tarnwick::cli
