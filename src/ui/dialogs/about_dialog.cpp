/*
 * Paints a small emblem in memory and sets it beside the program's name and version, with one
 * button beneath. The constructor does the whole job: DrawEmblem hands it a finished pixmap,
 * nested layouts place the widgets, and the size is fixed last, from what they ask for. No pointer
 * is kept, since each widget has the dialog as its parent and goes with it.
 */
#include "ui/dialogs/about_dialog.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// A title bar holds its window's buttons and icon beside the title: this much room beyond the
// title keeps the title whole.
constexpr int TitleBarControls = 200;

// A small emblem: four tiles of a map, one of them raised.
QPixmap DrawEmblem() {
  QPixmap emblem(48, 48);
  emblem.fill(Qt::transparent);
  QPainter painter(&emblem);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ground(0x5a, 0x8f, 0x3c);
  const QColor water(0x3b, 0x6e, 0xb4);
  painter.setPen(QPen(QColor(0x2b, 0x2b, 0x2b), 1));
  // Outlines run from 4 to 23 and from 25 to 44, which leaves a thin gap at the middle, 24.
  painter.setBrush(ground);
  painter.drawRect(4, 4, 19, 19);
  painter.drawRect(25, 25, 19, 19);
  painter.setBrush(water);
  painter.drawRect(25, 4, 19, 19);
  painter.drawRect(4, 25, 19, 19);
  painter.setBrush(QColor(0xc8, 0x9b, 0x3c));
  // Drawn last, so that it covers the tiles' inner corners; it reaches 12 each way from the
  // centre.
  painter.drawPolygon(QPolygonF({QPointF(24, 12), QPointF(36, 24), QPointF(24, 36), QPointF(12, 24)}));
  return emblem;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TTAboutForm"));
  setWindowTitle(QStringLiteral("About"));
  setModal(true);
  auto* emblem = new QLabel(this);
  emblem->setObjectName(QStringLiteral("AboutImage"));
  emblem->setPixmap(DrawEmblem());
  auto* nameLabel = new QLabel(QStringLiteral("Tarnwick"), this);
  nameLabel->setObjectName(QStringLiteral("AboutLabel"));
  auto* versionLabel = new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(TARNWICK_VERSION)), this);
  versionLabel->setObjectName(QStringLiteral("VersionLabel"));
  auto* okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("OKButton"));
  okButton->setDefault(true);

  // This layout and the next start without a parent; addLayout hands each to the layout around it.
  auto* text = new QVBoxLayout;
  text->addWidget(nameLabel);
  text->addWidget(versionLabel);
  auto* top = new QHBoxLayout;
  top->addWidget(emblem);
  top->addLayout(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(okButton, 0, Qt::AlignHCenter);
  const int titleWidth = fontMetrics().horizontalAdvance(windowTitle());
  // Must follow the layouts, which sizeHint is worked out from. A hint 180 wide with a title of 40
  // gives max(180, 240) = 240.
  setFixedSize(std::max(sizeHint().width(), titleWidth + TitleBarControls), sizeHint().height());

  connect(okButton, &QPushButton::clicked, this, &QDialog::close);
  hide();
}

}  // namespace tarnwick
