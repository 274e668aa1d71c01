#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnwick::testing {

// How long a UI test waits for something to happen before it calls it a failure.
constexpr int UiWaitMs = 5000;

// Runs the event loop until `done` holds or the time is up; answers whether it holds.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = UiWaitMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The child of `root` with the design name `name`; fails the test when there is none.
template <typename Widget>
Widget* Named(const QObject& root, const char* name) {
  auto* found = root.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << "no " << name;
  return found;
}

// Acts on the next modal dialog of the given class once its event loop runs. `handled` (when
// given) turns true once it has. When the dialog is not required, its absence is no failure.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> act, bool required = true, std::shared_ptr<bool> handled = nullptr) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  const QDeadlineTimer deadline(required ? UiWaitMs : 500);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act, required, deadline, handled] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(*dialog);
      if (handled) *handled = true;
    } else if (deadline.hasExpired()) {
      poll->stop();
      poll->deleteLater();
      if (required) ADD_FAILURE() << "no modal dialog appeared";
    }
  });
  poll->start();
}

}  // namespace tarnwick::testing
