// The system clipboard between editors: a piece copied in one editor process is pasted in
// another, a program that reads text gets the piece's JSON, and JSON another program offers is
// pasted back, while text that is no piece is refused. The clipboard of the offscreen platform
// stays inside its process, so the editors run under an X server of their own (Xvfb), and the
// test is skipped, saying so, where none is installed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/regions/clip_formats.h"
#include "core/regions/region_edits.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_waits.h"
#include "support/visible_layers.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

// A child under the sanitizers takes seconds to start; these only bound a failure.
constexpr int EditorWaitMs = 60'000;

struct PasteRun {
  int exitCode = -1;
  bool pasting = false;
  std::vector<std::string> warnings;
};

class ClipboardProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
      GTEST_SKIP() << "Xvfb is not installed: the clipboard between two editors needs an X server "
                      "(apt-get install xvfb; scripts/test.sh installs it)";
    for (const char* folder : {"config", "data", "runtime", "work"}) fs::create_directories(dir_ / folder);
    fs::permissions(dir_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    WriteVisibleLayerLibraries(dir_ / "work");
    // A map full of every layer, and an empty one to paste into.
    MapDocument source;
    {
      MapSetup map(source);
      FillVisibleLayers(map, 40, 30);
    }
    ASSERT_TRUE(WriteMapFile(source.Map(), Path("source.map")));
    MapDocument empty;
    empty.NewMap(60, 50);
    ASSERT_TRUE(WriteMapFile(empty.Map(), Path("empty.map")));

    // -displayfd: the server picks a free display and says which once it takes clients.
    server_ = std::make_unique<QProcess>();
    server_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1024x768x24")});
    ASSERT_TRUE(server_->waitForStarted(EditorWaitMs));
    ASSERT_TRUE(WaitUntil([&] { return server_->canReadLine() || server_->state() == QProcess::NotRunning; }, EditorWaitMs));
    const QString display = QString::fromLatin1(server_->readLine()).trimmed();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb named no display";
    display_ = QStringLiteral(":") + display;
  }

  void TearDown() override {
    for (auto& child : children_) Stop(*child);
    if (server_) Stop(*server_);
  }

  fs::path Path(const std::string& name) const { return dir_ / "work" / name; }
  static QString QPath(const fs::path& path) { return QString::fromStdString(path.string()); }

  QProcess& Start(const QStringList& arguments) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QPath(dir_ / "config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QPath(dir_ / "data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QPath(dir_ / "runtime"));
    // Qt's X11 platform opens D-Bus, whose caches the leak checker sees at exit, as it sees Qt's.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" TARNWICK_LSAN_SUPPRESSIONS ":print_suppressions=0"));
    child->setProcessEnvironment(environment);
    child->setWorkingDirectory(QPath(dir_ / "work"));
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QStringLiteral(TARNWICK_CLIPBOARD_CHILD), arguments);
    EXPECT_TRUE(child->waitForStarted(EditorWaitMs));
    children_.push_back(std::move(child));
    return *children_.back();
  }

  // A child that serves the clipboard once it has said `ready`.
  QProcess& StartServing(const QStringList& arguments, const char* ready) {
    QProcess& child = Start(arguments);
    EXPECT_TRUE(WaitUntil([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, EditorWaitMs));
    EXPECT_EQ(child.readLine().trimmed().toStdString(), ready);
    return child;
  }

  PasteRun Paste(int col, int row, const fs::path& out) {
    QProcess& child = Start({QStringLiteral("paste"), QPath(Path("empty.map")), QString::number(col),
                             QString::number(row), QPath(out)});
    PasteRun run;
    EXPECT_TRUE(child.waitForFinished(EditorWaitMs));
    run.exitCode = child.exitCode();
    while (child.canReadLine()) {
      const std::string line = child.readLine().trimmed().toStdString();
      if (line.rfind("warning ", 0) == 0) run.warnings.push_back(line.substr(8));
      if (line == "pasting 1") run.pasting = true;
    }
    return run;
  }

  static void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(EditorWaitMs);
  }

  // The cells of a map file as the editor reads them.
  static std::unique_ptr<MapDocument> Read(const fs::path& path) {
    auto doc = std::make_unique<MapDocument>();
    EXPECT_TRUE(ReadMapFile(*doc, path, false));
    return doc;
  }
  // The empty map with `piece` put down at (col, row), as this process puts it down.
  std::unique_ptr<MapDocument> PutDownHere(const CellClip& piece, int col, int row) {
    std::unique_ptr<MapDocument> doc = Read(Path("empty.map"));
    (void)PasteClip(*doc, piece, col, row, CellLayerSet::All());
    return doc;
  }
  static bool SameCells(const MapDocument& a, const MapDocument& b) {
    for (int x = 0; x < a.MapWidth(); ++x)
      if (std::memcmp(a.MapGrid().Column(x), b.MapGrid().Column(x), sizeof(MapCell) * static_cast<std::size_t>(a.MapHeight())) != 0)
        return false;
    return a.MapWidth() == b.MapWidth() && a.MapHeight() == b.MapHeight();
  }

  TempDir dir_;
  std::unique_ptr<QProcess> server_;
  QString display_;
  std::vector<std::unique_ptr<QProcess>> children_;
};

TEST_F(ClipboardProcessTest, APieceCopiedInOneEditorIsPastedInAnotherAndReadsAsTextElsewhere) {
  QProcess& copying = StartServing({QStringLiteral("copy"), QPath(Path("source.map")), QStringLiteral("4"),
                                    QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("8")},
                                   "copied");
  CellSelection selection;
  selection.Replace({4, 2, 16, 10});
  const CellClip expected = CopyRegion(*Read(Path("source.map")), selection);

  // Any program that reads text gets the piece as JSON.
  QProcess& reading = Start({QStringLiteral("text"), QPath(Path("clipboard.txt"))});
  ASSERT_TRUE(reading.waitForFinished(EditorWaitMs));
  CellClip fromText;
  const std::string text = ReadBytes(Path("clipboard.txt"));
  ASSERT_TRUE(DecodeClipJson(text, fromText)) << text.substr(0, 200);
  EXPECT_TRUE(fromText == expected);

  const PasteRun run = Paste(31, 21, Path("pasted.map"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
  ASSERT_TRUE(run.pasting);
  EXPECT_TRUE(SameCells(*Read(Path("pasted.map")), *PutDownHere(expected, 30, 20))) << "at the even cell (30, 20)";
  Stop(copying);
}

TEST_F(ClipboardProcessTest, JsonOfThePieceFromAnotherProgramPastesAndOtherTextIsRefused) {
  CellClip written(4, 2);
  MapCell cell{};
  cell.BackImage = 3;
  cell.FrontImage = 2;
  cell.ObjectLibrary = 11;  // a library the workspace lacks
  written.Put(0, 0, cell);
  written.Put(3, 1, cell);
  WriteBytes(Path("piece.json"), EncodeClipJson(written));
  WriteBytes(Path("words.txt"), "four cells of grass, please");

  QProcess& offering = StartServing({QStringLiteral("offer"), QPath(Path("piece.json"))}, "offered");
  const PasteRun pasted = Paste(8, 8, Path("from-json.map"));
  EXPECT_TRUE(pasted.warnings.empty()) << pasted.warnings.front();
  ASSERT_TRUE(pasted.pasting);
  EXPECT_TRUE(SameCells(*Read(Path("from-json.map")), *PutDownHere(written, 8, 8)));
  Stop(offering);

  QProcess& words = StartServing({QStringLiteral("offer"), QPath(Path("words.txt"))}, "offered");
  const PasteRun refused = Paste(8, 8, Path("refused.map"));
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_FALSE(refused.pasting);
  ASSERT_EQ(refused.warnings.size(), 1u);
  EXPECT_NE(refused.warnings[0].find("Nothing was pasted"), std::string::npos) << refused.warnings[0];
  EXPECT_TRUE(SameCells(*Read(Path("refused.map")), *Read(Path("empty.map")))) << "nothing changed";
  Stop(words);
}

}  // namespace
}  // namespace tarnwick::testing
