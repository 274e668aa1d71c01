#pragma once

// Runs another program (a desktop tool, git) as a child process and keeps what it printed.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/pipe_capture.h"

extern char** environ;

namespace tarnwick::testing {

// The program's path on PATH, or empty.
inline std::filesystem::path FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct ProgramRun {
  int code = -1;
  std::string output;  // standard output and standard error together
};

// Runs `program` with `args`, in this process's environment or in `environment` ("NAME=value"
// each) when one is given.
inline ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                             const std::optional<std::vector<std::string>>& environment = std::nullopt) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> words = args;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment.value_or(std::vector<std::string>{});
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  PipeCapture capture;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, capture.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, capture.WriteEnd(), STDERR_FILENO);
  ProgramRun run;
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, name.c_str(), &actions, nullptr, argv.data(), environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  capture.CloseWriteEnd();
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(child, &status, 0);
  run.output = capture.Finish();
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Finds `name` on PATH or skips the test: the tools belong to the system, not to the build.
#define REQUIRE_PROGRAM(variable, name)                                             \
  const std::filesystem::path variable = ::tarnwick::testing::FindProgram(name);    \
  if (variable.empty()) GTEST_SKIP() << name << " is not installed"

}  // namespace tarnwick::testing
