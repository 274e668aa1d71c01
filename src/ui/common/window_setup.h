#pragma once

#include <QSize>
#include <Qt>
#include <QString>

class QWidget;

namespace tarnwick {

enum class WindowBorder { Dialog, Sizeable };

// Caption and client size of a window made at start-up and kept hidden until asked for.
// A dialog border cannot be resized.
void SetUpWindow(QWidget& window, const QString& caption, QSize clientSize, WindowBorder border);

// `child` keeps its distance to its window's right edge (Qt::Horizontal) or bottom edge
// (Qt::Vertical) as the window grows past the size it was laid out at, as a dock lets it; it
// never gets smaller than it was made.
void GrowWithWindow(QWidget& child, Qt::Orientations directions);

}  // namespace tarnwick
