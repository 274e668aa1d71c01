// The files a package installs beside the programs: the desktop entry, the map file type and the
// man pages, checked with the desktop's own tools where they are installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/cli_runner.h"
#include "support/pipe_capture.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;

const fs::path DataDir = TARNWICK_DATA_DIR;

// The program's path on PATH, or empty.
fs::path FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct ProgramRun {
  int code = -1;
  std::string output;  // standard output and standard error together
};

ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> words = args;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  testing::PipeCapture capture;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, capture.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, capture.WriteEnd(), STDERR_FILENO);
  ProgramRun run;
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, name.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  capture.CloseWriteEnd();
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(child, &status, 0);
  run.output = capture.Finish();
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Finds `name` on PATH or skips the test: the tools belong to the desktop, not to the build.
#define REQUIRE_PROGRAM(variable, name)                                      \
  const fs::path variable = FindProgram(name);                               \
  if (variable.empty()) GTEST_SKIP() << name << " is not installed"

// The value of `key=` in the desktop entry, or "" when it has none.
std::string EntryValue(const std::string& entry, const std::string& key) {
  std::smatch match;
  return std::regex_search(entry, match, std::regex("(^|\n)" + key + "=([^\n]*)")) ? match[2].str() : "";
}

// The one type the map file type declares.
std::string DeclaredMimeType() {
  std::smatch match;
  const std::string xml = ReadBytes(DataDir / "tarnwick-map.xml");
  return std::regex_search(xml, match, std::regex("<mime-type type=\"([^\"]+)\"")) ? match[1].str() : "";
}

TEST(DesktopFilesTest, DesktopEntryOpensADoubleClickedMapOfTheInstalledType) {
  const std::string entry = ReadBytes(DataDir / "tarnwick.desktop");
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(EntryValue(entry, "Exec"), "tarnwick %f");
  EXPECT_EQ(DeclaredMimeType(), "application/x-tarnwick-map");
  EXPECT_EQ(EntryValue(entry, "MimeType"), DeclaredMimeType() + ";");
}

TEST(DesktopFilesTest, DesktopEntryValidatesWithoutHints) {
  REQUIRE_PROGRAM(validate, "desktop-file-validate");
  const ProgramRun run = RunProgram(validate, {(DataDir / "tarnwick.desktop").string()});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.output, "");
}

TEST(DesktopFilesTest, MapFileTypeIsWellFormedXml) {
  REQUIRE_PROGRAM(xmllint, "xmllint");
  const ProgramRun run = RunProgram(xmllint, {"--noout", (DataDir / "tarnwick-map.xml").string()});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.output, "");
}

// Built into a database as the package's install does, the type claims *.map by name and, by
// content, the title a map file written by the editor starts with.
TEST(DesktopFilesTest, MimeDatabaseKnowsMapsByNameAndByTitle) {
  REQUIRE_PROGRAM(updateDatabase, "update-mime-database");
  TempDir dir;
  const fs::path mime = dir / "mime";
  fs::create_directories(mime / "packages");
  fs::copy_file(DataDir / "tarnwick-map.xml", mime / "packages" / "tarnwick-map.xml");
  const ProgramRun run = RunProgram(updateDatabase, {mime.string()});
  ASSERT_EQ(run.code, 0) << run.output;

  const std::string type = DeclaredMimeType();
  EXPECT_NE(ReadBytes(mime / "globs2").find(":" + type + ":*.map\n"), std::string::npos);

  // A section of the compiled magic: "[PRIORITY:TYPE]\n>OFFSET=" then the value's length as two
  // bytes, high first, then the value.
  const std::string magic = ReadBytes(mime / "magic");
  const std::string header = ":" + type + "]\n>";
  const std::size_t section = magic.find(header);
  ASSERT_NE(section, std::string::npos);
  const std::size_t equals = magic.find('=', section);
  ASSERT_NE(equals, std::string::npos);
  const std::size_t offset = std::stoul(magic.substr(section + header.size(), equals - section - header.size()));
  ASSERT_LT(equals + 2, magic.size());
  const std::size_t length =
      static_cast<std::size_t>(static_cast<unsigned char>(magic[equals + 1])) << 8 | static_cast<unsigned char>(magic[equals + 2]);
  const std::string value = magic.substr(equals + 3, length);
  EXPECT_EQ(value, "Quorvantelish");

  auto doc = std::make_unique<MapDocument>();
  (void)doc->Resize(2, 2);
  ASSERT_TRUE(WriteMapFile(*doc, dir / "any.map"));
  EXPECT_EQ(ReadBytes(dir / "any.map").substr(offset, length), value);
}

TEST(DesktopFilesTest, ManPagesFormatWithoutWarnings) {
  REQUIRE_PROGRAM(groff, "groff");
  for (const char* page : {"tarnwick.1", "tarnwick-cli.1"}) {
    const ProgramRun run = RunProgram(groff, {"-man", "-ww", "-z", "-Tutf8", (DataDir / page).string()});
    EXPECT_EQ(run.code, 0) << page;
    EXPECT_EQ(run.output, "") << page;
  }
}

// Every form the command's help lists has a section of the man page under the same synopsis.
TEST(DesktopFilesTest, CliManPageHasASectionForEveryFormOfTheHelp) {
  std::string page = ReadBytes(DataDir / "tarnwick-cli.1");
  ASSERT_FALSE(page.empty());
  page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

  std::istringstream help(testing::RunTool({"--help"}).out);
  int forms = 0;
  for (std::string line; std::getline(help, line);) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    ++forms;
    EXPECT_NE(page.find("\n.SS \"" + line.substr(2) + "\"\n"), std::string::npos) << line;
  }
  EXPECT_GE(forms, 10);
}

}  // namespace
}  // namespace tarnwick
