#include "ui/palettes/object_palette.h"

#include <algorithm>

#include <QComboBox>

#include "core/imagelib/tqb_images.h"
#include "core/util/map_units.h"
#include "ui/app/editor_session.h"
#include "ui/palettes/object_strip.h"
#include "ui/palettes/tool_window.h"

namespace tarnwick {

namespace {

// The list offers the first seven object libraries; its texts are only labels.
constexpr const char* LibraryItems[] = {"0~9999",      "10000~19999", "20000~29999", "30000~39999",
                                        "40000~49999", "50000~59999", "60000~69999"};
// A column a image, as many as an ObjectNumber can address within one library.
constexpr int MaxColumns = 65535;

}  // namespace

ObjectPalette::ObjectPalette(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), libraryList_(new QComboBox(this)), strip_(new ObjectStrip(this)) {
  setObjectName(QStringLiteral("TFrmObj"));
  SetUpToolWindow(*this, QStringLiteral("Objects"), QSize(468, 166), WindowBorder::Dialog);

  libraryList_->setObjectName(QStringLiteral("CbQblIndexList"));
  libraryList_->setGeometry(8, 8, 185, libraryList_->sizeHint().height());
  libraryList_->setEditable(false);
  for (const char* item : LibraryItems) libraryList_->addItem(QString::fromLatin1(item));
  connect(libraryList_, &QComboBox::activated, this, &ObjectPalette::ChooseLibrary);

  strip_->setObjectName(QStringLiteral("ObjGrid"));
  strip_->setGeometry(8, 35, 449, 122);
  strip_->SetCellPainter([this](QPainter& painter, const QRect& cell, int column) { DrawCell(painter, cell, column); });
  connect(strip_, &ObjectStrip::clicked, this, [this] { session_.SetDrawMode(DrawMode::Object); });
  // The scale follows the menu at the next redraw; the column width when shown again.
  connect(&session_, &EditorSession::objectViewNormalSizeChanged, strip_->viewport(), qOverload<>(&QWidget::update));
}

TQbImages& ObjectPalette::ShownLibrary() const {
  return session_.Libraries().Objects(
      ObjectLibraryOf(static_cast<std::int32_t>(EncodeObjectNumber(libraryIndex_, 0))));
}

std::int32_t ObjectPalette::SelectedObject() const {
  const int column = strip_->Col();
  if (column >= ShownLibrary().ImageCount()) return NoObject;
  return static_cast<std::int32_t>(EncodeObjectNumber(libraryIndex_, column));
}

void ObjectPalette::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayOutColumns();
}

void ObjectPalette::LayOutColumns() {
  const int width = session_.ObjectViewNormalSize() ? CellWidth : CellWidth / 2;
  strip_->SetColumns(std::clamp(ShownLibrary().ImageCount(), 1, MaxColumns), width);
  // The row fills the strip, which keeps its size.
  strip_->SetRowHeight(strip_->height() - 4);
}

void ObjectPalette::ChooseLibrary(int index) {
  if (index < 0 || index >= ObjectLibraryCount + 1) return;
  libraryIndex_ = index;
  LayOutColumns();
}

void ObjectPalette::DrawCell(QPainter& painter, const QRect& cell, int column) {
  TQbImages& library = ShownLibrary();
  if (column >= library.ImageCount()) return;
  const double zoom = session_.ObjectViewNormalSize() ? 1.0 : 0.5;
  cellPainter_.Paint(painter, cell, strip_->palette().color(QPalette::Base), library, column, zoom);
}

}  // namespace tarnwick
