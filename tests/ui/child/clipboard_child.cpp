// The editor, or a small program of its code, in a process of its own, for the test of the
// system clipboard between editors: run under an X server, each mode one side of an exchange.
//
//   clipboard_child copy MAP COL ROW W H   opens MAP, selects W x H cells from (COL, ROW), copies
//                                          them, prints "copied" and serves the clipboard until killed
//   clipboard_child paste MAP COL ROW OUT  opens MAP, pastes and puts the piece down at (COL, ROW),
//                                          prints each warning ("warning ...") and "pasting N" (1 when
//                                          a piece floated), writes the map to OUT and exits
//   clipboard_child text OUT               writes the clipboard's text to OUT, as any program reads it
//   clipboard_child offer FILE             offers FILE's text on the clipboard, prints "offered" and
//                                          serves it until killed

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>

#include "core/document/map_file.h"
#include "support/fake_prompter.h"
#include "ui/commands/document_commands.h"
#include "ui/models/editor_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tarnwick_application.h"

namespace {

using tarnwick::TarnwickApplication;

int Number(const char* text) { return std::stoi(text); }

QAction& Item(TarnwickApplication& editor, const char* name) {
  auto* action = editor.Main().findChild<QAction*>(QString::fromLatin1(name));
  if (action == nullptr) {
    std::cerr << "no " << name << "\n";
    std::exit(1);
  }
  return *action;
}

bool Open(TarnwickApplication& editor, tarnwick::testing::FakePrompter& prompter, const char* map) {
  prompter.openChoices.push_back({QString::fromLocal8Bit(map)});
  editor.Commands().Open();
  return editor.Session().Map().Document().MapFileName() == map;
}

int Copy(TarnwickApplication& editor, int col, int row, int width, int height) {
  tarnwick::RegionModel& regions = editor.Session().Regions();
  editor.Session().Tools().SetToolMode(tarnwick::ToolMode::Select);
  regions.Press(col, row, false, false);
  regions.DragTo(col + width - 1, row + height - 1);
  regions.Release();
  Item(editor, "Copy1").trigger();
  std::cout << "copied" << std::endl;
  return QApplication::exec();
}

int Paste(TarnwickApplication& editor, tarnwick::testing::FakePrompter& prompter, int col, int row, const char* out) {
  Item(editor, "Paste1").trigger();
  tarnwick::RegionModel& regions = editor.Session().Regions();
  for (const QString& warning : prompter.warnings) std::cout << "warning " << QString(warning).replace('\n', ' ').toStdString() << "\n";
  std::cout << "pasting " << regions.Pasting() << "\n";
  if (regions.Pasting()) regions.Press(col, row, false, false);
  if (!tarnwick::WriteMapFile(editor.Session().Map().Document().Map(), std::filesystem::path(out))) return 1;
  std::cout << "pasted" << std::endl;
  return 0;
}

int Text(const char* out) {
  std::ofstream(out, std::ios::binary) << QGuiApplication::clipboard()->text().toStdString();
  return 0;
}

int Offer(const char* file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  std::cout << "offered" << std::endl;
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "text" && argc == 3) return Text(argv[2]);
  if (mode == "offer" && argc == 3) return Offer(argv[2]);
  if ((mode != "copy" || argc != 7) && (mode != "paste" || argc != 6)) {
    std::cerr << "usage: clipboard_child copy MAP COL ROW W H | paste MAP COL ROW OUT | text OUT | offer FILE\n";
    return 2;
  }
  tarnwick::testing::FakePrompter prompter;
  TarnwickApplication editor(&prompter);
  editor.Main().show();
  if (!Open(editor, prompter, argv[2])) {
    std::cerr << "cannot open " << argv[2] << "\n";
    return 1;
  }
  if (mode == "copy") return Copy(editor, Number(argv[3]), Number(argv[4]), Number(argv[5]), Number(argv[6]));
  return Paste(editor, prompter, Number(argv[3]), Number(argv[4]), argv[5]);
}
