/*
 * Feeds a strip of columns with the images of the chosen library and passes the object of the
 * current column on to the session's tools. rules_ turns a column and an image count into an
 * object number; its library comes from the list and its scale from the session's view. A change
 * of library, newly opened libraries and a showing of the window all go through LayOutColumns,
 * which also chooses the object anew. A click on the strip switches to object drawing as well.
 */
#include "ui/palettes/object_palette.h"

#include <algorithm>

#include <QComboBox>

#include "core/imagelib/image_libraries.h"
#include "core/imagelib/tqb_images.h"
#include "core/util/map_units.h"
#include "ui/models/editor_session.h"
#include "ui/palettes/object_strip.h"
#include "ui/common/window_setup.h"

namespace tarnwick {

namespace {

// The list offers the first seven object libraries; its texts are only labels.
constexpr const char* LibraryItems[ObjectPaletteRules::LibraryItems] = {
    "0~9999", "10000~19999", "20000~29999", "30000~39999", "40000~49999", "50000~59999", "60000~69999"};

}  // namespace

ObjectPalette::ObjectPalette(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), libraryList_(new QComboBox(this)), strip_(new ObjectStrip(this)) {
  setObjectName(QStringLiteral("TFrmObj"));
  SetUpWindow(*this, QStringLiteral("Objects"), QSize(468, 166), WindowBorder::Dialog);

  libraryList_->setObjectName(QStringLiteral("CbQblIndexList"));
  libraryList_->setAccessibleName(QStringLiteral("Object library"));
  libraryList_->setGeometry(8, 8, 185, libraryList_->sizeHint().height());
  libraryList_->setEditable(false);
  // The range stays first; the file name beside it says which library the range is.
  for (int item = 0; item < ObjectPaletteRules::LibraryItems; ++item) {
    // A separate rules object names each item's library without moving rules_ off the shown one.
    ObjectPaletteRules rules;
    rules.ChooseLibrary(item);
    libraryList_->addItem(QStringLiteral("%1  %2").arg(QString::fromLatin1(LibraryItems[item]),
                                                       QString::fromLatin1(ImageLibraries::FileNameOf(rules.LibraryId()))));
  }
  connect(libraryList_, &QComboBox::activated, this, &ObjectPalette::ChooseLibrary);

  strip_->setObjectName(QStringLiteral("ObjGrid"));
  strip_->setAccessibleName(QStringLiteral("Objects"));
  strip_->setGeometry(8, 35, 449, 122);
  StretchWithWindow(*strip_, Qt::Horizontal);
  strip_->SetCellPainter([this](QPainter& painter, const QRect& cell, int column) { DrawCell(painter, cell, column); });
  strip_->SetCellTip([this](int column) {
    const std::int32_t object = rules_.SelectedObject(column, ShownImageCount());
    return object == NoObject ? QString() : QStringLiteral("Image %1, object number %2").arg(column).arg(object);
  });
  connect(strip_, &ObjectStrip::clicked, this, [this] {
    session_.Tools().ChooseObject(SelectedObject());
    session_.Tools().SetDrawMode(DrawMode::Object);
  });
  // The tools get the current column's object before any click, with the draw mode left alone.
  session_.Tools().ChooseObject(SelectedObject());
  connect(&session_.Workspace(), &WorkspaceModel::librariesOpened, this, [this] {
    LayOutColumns();
    strip_->viewport()->update();
  });
  // "View Normal Object Size" repaints nothing here: the scale shows at the strip's next redraw,
  // the column width when the window is shown again.
}

int ObjectPalette::ShownImageCount() const { return session_.Workspace().Libraries().Library(rules_.LibraryId()).ImageCount(); }

std::int32_t ObjectPalette::SelectedObject() const { return rules_.SelectedObject(strip_->Col(), ShownImageCount()); }

void ObjectPalette::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayOutColumns();
}

// NormalSize is set first because the column width follows it. SetColumns may pull the current
// column back, say from 500 to 99 when the new library has 100 columns, and it emits no clicked,
// so the object is chosen again at the end.
void ObjectPalette::LayOutColumns() {
  rules_.NormalSize = session_.View().ObjectsAtNormalSize();
  strip_->SetColumns(ObjectPaletteRules::ColumnCount(ShownImageCount()), rules_.ColumnWidth());
  // The row fills the strip, which keeps its size.
  strip_->SetRowHeight(strip_->height() - 4);
  session_.Tools().ChooseObject(SelectedObject());
}

// The column index carries over to the new library as far as its columns reach. A refused choice
// leaves columns and object as they are.
void ObjectPalette::ChooseLibrary(int index) {
  if (rules_.ChooseLibrary(index)) LayOutColumns();
}

// The scale is read again for each cell, so a redraw can use a new scale while the columns still
// have their old width.
void ObjectPalette::DrawCell(QPainter& painter, const QRect& cell, int column) {
  rules_.NormalSize = session_.View().ObjectsAtNormalSize();
  const int imageCount = ShownImageCount();
  cellPainter_.PaintThrough(painter, cell, strip_->palette().color(QPalette::Base), session_.Workspace().Libraries(),
                            [&](Canvas& canvas) { rules_.DrawCell(canvas, column, imageCount, 0, 0); });
}

}  // namespace tarnwick
