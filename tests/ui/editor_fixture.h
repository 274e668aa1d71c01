#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/fake_prompter.h"
#include "support/temp_dir.h"
#include "ui/app/main_window.h"
#include "ui/app/tarnwick_application.h"
#include "ui/view/map_paint.h"

namespace tarnwick::testing {

// Acts on the next modal dialog of the given class once its event loop runs. When the dialog
// is not required, its absence is no failure.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> act, bool required = true, int triesLeft = 50) {
  QTimer::singleShot(0, [act, required, triesLeft] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      act(*dialog);
    } else if (triesLeft > 0) {
      WhenModal<Dialog>(act, required, triesLeft - 1);
    } else if (required) {
      ADD_FAILURE() << "no modal dialog appeared";
    }
  });
}

// The whole editor, started in a fresh working directory (no libraries unless a test writes
// them first) with a prompter that answers from queues.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.Path()); }
  ~EditorTest() override {
    app_.reset();
    std::filesystem::current_path(previous_);
  }

  void Start() {
    app_ = std::make_unique<TarnwickApplication>(&prompter);
    Main().show();
    QApplication::processEvents();
  }

  TarnwickApplication& App() { return *app_; }
  TFrmMain& Main() { return app_->FrmMain(); }
  MapDocument& Doc() { return Main().Document(); }
  std::filesystem::path Dir(const std::string& name) const { return dir_ / name; }
  QString QDir(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }

  void MoveMouse(QPoint at, Qt::MouseButtons buttons = {}, Qt::KeyboardModifiers keys = {}) {
    MapPaint* paint = Main().MapPaintArea;
    QMouseEvent event(QEvent::MouseMove, QPointF(at), paint->mapToGlobal(QPointF(at)), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(paint, &event);
  }

  void PressMouse(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    MapPaint* paint = Main().MapPaintArea;
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), paint->mapToGlobal(QPointF(at)), button, button, keys);
    QApplication::sendEvent(paint, &event);
  }

  void PressKey(QWidget* target, int key, Qt::KeyboardModifiers keys) {
    QKeyEvent event(QEvent::KeyPress, key, keys);
    QApplication::sendEvent(target, &event);
  }

  // A map file of the given size with one marked cell, written with the core writer.
  void WriteMap(const std::filesystem::path& path, int width, int height, std::uint16_t backImage = 7) {
    auto doc = std::make_unique<MapDocument>();
    doc->MapWidth = width;
    doc->MapHeight = height;
    doc->MapGrid.At(1, 1).BackImage = backImage;
    const Result written = WriteMapFile(*doc, path);
    ASSERT_TRUE(written) << written.Reason();
  }

  FakePrompter prompter;

 private:
  TempDir dir_;
  std::filesystem::path previous_;
  std::unique_ptr<TarnwickApplication> app_;
};

}  // namespace tarnwick::testing
