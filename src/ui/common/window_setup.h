#pragma once

#include <QSize>
#include <QString>
#include <Qt>

class QWidget;

namespace tarnwick {

enum class WindowBorder { Dialog, Sizeable };

// Caption and client size of a window made at start-up and kept hidden until asked for.
// A dialog border cannot be resized.
void SetUpWindow(QWidget& window, const QString& caption, QSize clientSize, WindowBorder border);

// `child` keeps its distance to its window's right edge (Qt::Horizontal) or bottom edge
// (Qt::Vertical) as a dock resizes the window from the size it was laid out at, down to the
// child's own smallest size.
void StretchWithWindow(QWidget& child, Qt::Orientations directions);
// The smallest size of a window laid out for one size: that size, less what its stretching
// children can give up.
QSize SmallestSize(const QWidget& window);

}  // namespace tarnwick
