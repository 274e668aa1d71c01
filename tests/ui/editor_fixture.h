#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/fake_prompter.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"
#include "support/forget_settings.h"
#include "support/library_fixture.h"
#include "support/ui_waits.h"
#include "ui/common/language.h"
#include "ui/models/editor_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tarnwick_application.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace tarnwick::testing {

// The whole editor, started in a fresh working directory (no libraries unless a test writes
// them first) with nothing remembered from earlier runs and a prompter that answers from queues.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : previous_(std::filesystem::current_path()) {
    ForgetSettings();
    std::filesystem::current_path(dir_.Path());
  }
  ~EditorTest() override {
    app_.reset();
    ForgetSettings();
    std::filesystem::current_path(previous_);
  }

  // Starts the editor, after any earlier one ended, with `startFile` and `language` as named on
  // its command line.
  void Start(const QString& startFile = QString(), std::optional<Language> language = std::nullopt) {
    app_.reset();
    app_ = std::make_unique<TarnwickApplication>(&prompter, startFile, language);
    Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  }

  TarnwickApplication& App() { return *app_; }
  MainWindow& Main() { return app_->Main(); }
  EditorSession& Session() { return app_->Session(); }
  MapDocument& Doc() { return Session().Map().Document(); }
  MapPaint& Paint() { return Main().View().Paint(); }
  std::filesystem::path Dir(const std::string& name) const { return dir_ / name; }
  QString QDir(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }

  // Libraries whose pictures rarely match their cells: big and small tiles a pixel or two off
  // their cell's size, and objects far taller and wider than a cell.
  void WriteUnevenLibraries() {
    std::vector<LibraryImage> tiles;
    for (int i = 0; i < 100; ++i) tiles.push_back(PatternImage(96 - i % 3, 64));
    WriteFixtureLibrary(Dir("Tiles.qbl"), tiles);
    std::vector<LibraryImage> smallTiles;
    for (int i = 0; i < 60; ++i) smallTiles.push_back(PatternImage(47 + i % 3, 32 - i % 2));
    WriteFixtureLibrary(Dir("SmTiles.Qbl"), smallTiles, LibraryHeaderForm::Short56);
    WriteFixtureLibrary(Dir("Objects.qbl"), {PatternImage(48, 150), PatternImage(100, 40)});
  }

  template <typename Widget>
  Widget* MainNamed(const char* name) {
    return Named<Widget>(Main(), name);
  }

  void MoveMouse(QPoint at, Qt::MouseButtons buttons = {}, Qt::KeyboardModifiers keys = {}) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), Paint().mapToGlobal(QPointF(at)), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(&Paint(), &event);
  }

  void PressMouse(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), Paint().mapToGlobal(QPointF(at)), button, button, keys);
    QApplication::sendEvent(&Paint(), &event);
  }

  // A key as the window system delivers it, shortcuts first.
  void TypeKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers keys) {
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target, key, keys);
  }


  FakePrompter prompter;

 private:
  TempDir dir_;
  std::filesystem::path previous_;
  std::unique_ptr<TarnwickApplication> app_;
};

}  // namespace tarnwick::testing
