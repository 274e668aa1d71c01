// The whole editor in a process of its own, for the crash-recovery tests: one edits a map and
// waits to be killed, the next starts after it and answers the recovery question.
//
//   recovery_child edit MAP EXPECTED   opens MAP, edits it with the mouse, writes the map it now
//                                      holds to EXPECTED, prints "edited" and runs until killed
//   recovery_child recover ANSWER OUT  answers the recovery question (yes, no or cancel), prints
//                                      what it was asked and what it holds, writes the map to
//                                      OUT and exits as the user would
//
// The recovery folder and the interval come from the environment, as the editor's own do.

#include <filesystem>
#include <iostream>
#include <string>

#include <QApplication>
#include <QMouseEvent>

#include "core/document/map_file.h"
#include "support/fake_prompter.h"
#include "ui/commands/document_commands.h"
#include "ui/models/editor_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tarnwick_application.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace {

using tarnwick::PromptAnswer;
using tarnwick::TarnwickApplication;
using tarnwick::ToolMode;

std::filesystem::path PathOf(const char* text) { return std::filesystem::path(text); }

void Press(TarnwickApplication& editor, QPoint at) {
  tarnwick::MapPaint& paint = editor.Main().View().Paint();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), paint.mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), paint.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &release);
}

bool Wrote(const tarnwick::Result& result, const char* what) {
  if (!result) std::cerr << what << ": " << result.Reason() << "\n";
  return result.Ok();
}

int Edit(TarnwickApplication& editor, tarnwick::testing::FakePrompter& prompter, const char* map, const char* expected) {
  editor.StartCrashRecovery();
  prompter.openChoices.push_back({QString::fromLocal8Bit(map)});
  editor.Commands().Open();
  // Marks with the attribute brush, and a cell erased.
  editor.Session().Tools().SetToolMode(ToolMode::Attribute);
  Press(editor, {100, 50});
  Press(editor, {30, 20});
  editor.Session().Tools().SetToolMode(ToolMode::Eraser);
  Press(editor, {60, 40});
  if (!Wrote(tarnwick::WriteMapFile(editor.Session().Map().Document().Map(), PathOf(expected)), expected)) return 1;
  std::cout << "edited" << std::endl;
  return QApplication::exec();
}

int Recover(TarnwickApplication& editor, tarnwick::testing::FakePrompter& prompter, const std::string& answer,
            const char* out) {
  prompter.answers.push_back(answer == "yes" ? PromptAnswer::Yes : answer == "no" ? PromptAnswer::No : PromptAnswer::Cancel);
  editor.StartCrashRecovery();
  const tarnwick::MapDocument& doc = editor.Session().Map().Document();
  for (QString question : prompter.questions) std::cout << "question " << question.replace('\n', ' ').toStdString() << "\n";
  for (const QString& warning : prompter.warnings) std::cout << "warning " << warning.toStdString() << "\n";
  std::cout << "file " << doc.MapFileName() << "\n";
  std::cout << "modified " << doc.Modified() << "\n";
  if (!Wrote(tarnwick::WriteMapFile(editor.Session().Map().Document().Map(), PathOf(out)), out)) return 1;
  editor.EndCleanly();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "edit" && mode != "recover") {
    std::cerr << "usage: recovery_child edit MAP EXPECTED | recover yes|no|cancel OUT\n";
    return 2;
  }
  tarnwick::testing::FakePrompter prompter;
  TarnwickApplication editor(&prompter);
  editor.Main().show();
  return mode == "edit" ? Edit(editor, prompter, argv[2], argv[3]) : Recover(editor, prompter, argv[2], argv[3]);
}
