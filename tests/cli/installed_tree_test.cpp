// The tree this build installs, as the package holds it: every file in its place, the man pages and
// the changelog gzipped the same from build to build, and the package's changelog and copyright
// where Debian looks for them, in the forms its tools read.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;

const fs::path DataDir = TARNWICK_DATA_DIR;
const fs::path BuildDir = TARNWICK_BUILD_DIR;
const fs::path DocDir = "share/doc/tarnwick";

// The whole gzip member, or "" when it does not inflate to its end.
std::string Gunzip(const std::string& gzipped) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipped.data()));
  stream.avail_in = static_cast<uInt>(gzipped.size());
  std::string out;
  char buffer[4096];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole ? out : std::string();
}

// The paragraphs of a Debian control-style file: each a map from field name to its value, the
// continuation lines joined to it by newlines.
std::vector<std::map<std::string, std::string>> Paragraphs(const std::string& text) {
  std::vector<std::map<std::string, std::string>> paragraphs(1);
  std::string field;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
    } else if (line[0] == ' ' && !field.empty()) {
      paragraphs.back()[field] += "\n" + line.substr(1);
    } else if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
      field = line.substr(0, colon);
      const std::size_t value = line.find_first_not_of(' ', colon + 1);
      paragraphs.back()[field] = value == std::string::npos ? "" : line.substr(value);
    }
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

class InstalledTreeTest : public ::testing::Test {
 protected:
  // Installs as `cmake --install` does, from a copy of the build's install script whose list of
  // installed files is written here rather than into the build's folder.
  void SetUp() override {
    std::string script = ReadBytes(BuildDir / "cmake_install.cmake");
    const std::string manifest = "file(WRITE \"" + BuildDir.string() + "/";
    const std::size_t at = script.find(manifest);
    ASSERT_NE(at, std::string::npos) << "the install script writes no manifest into the build's folder";
    script.replace(at, manifest.size(), "file(WRITE \"" + dir.Path().string() + "/");
    testing::WriteBytes(dir / "cmake_install.cmake", script);
    const testing::ProgramRun run = testing::RunProgram(
        TARNWICK_CMAKE, {"-DCMAKE_INSTALL_PREFIX=" + prefix.string(), "-P", (dir / "cmake_install.cmake").string()});
    ASSERT_EQ(run.code, 0) << run.output;
  }

  TempDir dir;
  const fs::path prefix = dir / "usr";
};

TEST_F(InstalledTreeTest, EveryFileLandsInItsPlace) {
  std::set<std::string> expected = {
      "bin/tarnwick-cli",
      "share/man/man1/tarnwick-cli.1.gz",
      (DocDir / "copyright").string(),
      (DocDir / "changelog.gz").string(),
  };
  if (TARNWICK_INSTALLS_EDITOR) {
    expected.insert({"bin/tarnwick", "share/man/man1/tarnwick.1.gz", "share/applications/tarnwick.desktop",
                     "share/icons/hicolor/scalable/apps/tarnwick.svg", "share/mime/packages/tarnwick-map.xml"});
  }
  std::set<std::string> installed;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix)) {
    if (!entry.is_directory()) installed.insert(fs::relative(entry.path(), prefix).string());
  }
  EXPECT_EQ(installed, expected);
  EXPECT_NE(fs::status(prefix / "bin/tarnwick-cli").permissions() & fs::perms::others_exec, fs::perms::none);
}

// gzip -n leaves the name and time out of the header: FLG without FNAME, MTIME zero.
TEST_F(InstalledTreeTest, GzippedFilesHoldTheirDataFileWithoutNameOrTime) {
  std::vector<std::pair<fs::path, std::string>> cases = {
      {DocDir / "changelog.gz", "changelog"},
      {"share/man/man1/tarnwick-cli.1.gz", "tarnwick-cli.1"},
  };
  if (TARNWICK_INSTALLS_EDITOR) cases.emplace_back("share/man/man1/tarnwick.1.gz", "tarnwick.1");
  for (const auto& [installed, source] : cases) {
    const std::string gzipped = ReadBytes(prefix / installed);
    ASSERT_GE(gzipped.size(), 10u) << installed;
    EXPECT_EQ(gzipped[3] & 0x08, 0) << installed << " names its file";
    EXPECT_EQ(gzipped.substr(4, 4), std::string(4, '\0')) << installed << " carries a time";
    const std::string text = ReadBytes(DataDir / source);
    ASSERT_FALSE(text.empty()) << source;
    EXPECT_EQ(Gunzip(gzipped), text) << installed;
  }
}

// The version a package built now gets is the one the changelog's newest entry names, in the form
// dpkg-parsechangelog reads: "PACKAGE (VERSION) DISTRIBUTION; urgency=U", then the trailer line
// " -- NAME <ADDRESS>  DATE" with a mail host that has a domain.
TEST_F(InstalledTreeTest, ChangelogsNewestEntryIsThisVersion) {
  const std::string changelog = Gunzip(ReadBytes(prefix / DocDir / "changelog.gz"));
  const std::string first = changelog.substr(0, changelog.find('\n'));
  std::smatch heading;
  ASSERT_TRUE(std::regex_match(first, heading, std::regex(R"(tarnwick \(([^)]+)\) [a-z-]+; urgency=[a-z]+)"))) << first;
  EXPECT_EQ(heading[1].str(), TARNWICK_VERSION);

  const std::size_t trailer = changelog.find("\n -- ");
  ASSERT_NE(trailer, std::string::npos);
  const std::string line = changelog.substr(trailer + 1, changelog.find('\n', trailer + 1) - trailer - 1);
  EXPECT_TRUE(std::regex_match(line, std::regex(R"( -- [^<]+ <[^@> ]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+>  )"
                                                R"([A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d [+-]\d{4})")))
      << line;
}

// Machine-readable: the format's header, a paragraph for every file saying who holds the
// copyright, and the text of each licence it names, in its own paragraph when not in place.
TEST_F(InstalledTreeTest, CopyrightIsMachineReadable) {
  const std::string copyright = ReadBytes(prefix / DocDir / "copyright");
  EXPECT_EQ(copyright, ReadBytes(DataDir / "copyright"));
  const auto paragraphs = Paragraphs(copyright);
  ASSERT_FALSE(paragraphs.empty());
  EXPECT_EQ(paragraphs.front().count("Format") ? paragraphs.front().at("Format") : "",
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");

  std::set<std::string> licenceTexts;
  for (const auto& paragraph : paragraphs) {
    const auto licence = paragraph.find("License");
    if (licence != paragraph.end() && !paragraph.count("Files") && licence->second.find('\n') != std::string::npos) {
      licenceTexts.insert(licence->second.substr(0, licence->second.find('\n')));
    }
  }
  bool everyFile = false;
  for (const auto& paragraph : paragraphs) {
    const auto files = paragraph.find("Files");
    if (files == paragraph.end()) continue;
    everyFile = everyFile || files->second == "*";
    ASSERT_TRUE(paragraph.count("Copyright") && paragraph.count("License")) << files->second;
    EXPECT_NE(paragraph.at("Copyright").find("The Tarnwick developers"), std::string::npos) << files->second;
    const std::string& licence = paragraph.at("License");
    const std::string name = licence.substr(0, licence.find('\n'));
    EXPECT_TRUE(licence.find('\n') != std::string::npos || licenceTexts.count(name))
        << files->second << ": no text for the licence " << name;
  }
  EXPECT_TRUE(everyFile) << "no paragraph for Files: *";
}

}  // namespace
}  // namespace tarnwick
