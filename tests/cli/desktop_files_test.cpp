// The files a package installs beside the programs: the desktop entry, the map file type and the
// man pages, checked with the desktop's own tools where they are installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/cli_runner.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadBytes;
using testing::RunProgram;
using testing::TempDir;

const fs::path DataDir = TARNWICK_DATA_DIR;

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

  MapValue map;
  map.SetSize(2, 2);
  ASSERT_TRUE(WriteMapFile(map, dir / "any.map"));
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
