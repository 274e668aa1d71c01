#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace tarnwick {

enum class WindowBorder { Dialog, Sizeable };

// Caption and client size of a window made at start-up and kept hidden until asked for.
// A dialog border cannot be resized.
void SetUpWindow(QWidget& window, const QString& caption, QSize clientSize, WindowBorder border);

}  // namespace tarnwick
