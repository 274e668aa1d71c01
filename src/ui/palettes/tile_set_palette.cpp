#include "ui/palettes/tile_set_palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <QScrollBar>
#include <filesystem>
#include <system_error>

#include "core/tools/tile_palette_rules.h"
#include "core/tools/tool_state.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/palette_host.h"
#include "ui/palettes/tool_window.h"

namespace tarnwick {

namespace {
constexpr double BigTileZoom = 0.5;
}  // namespace

TFrmMainPal::TFrmMainPal(PaletteHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host), mainPalGrid_(new PaletteGrid(SetPaletteColumns, 2, this)) {
  SetUpToolWindow(*this, QStringLiteral("Palette"), QSize(181, 220), WindowBorder::Dialog);
  mainPalGrid_->setObjectName(QStringLiteral("MainPalGrid"));
  mainPalGrid_->setGeometry(8, 8, 163, 204);
  // No thumb tracking here: the grid scrolls when the thumb is let go.
  mainPalGrid_->verticalScrollBar()->setTracking(false);
  mainPalGrid_->SetCellPainter(
      [this](QPainter& painter, const QRect& cell, int row, int column) { MainPalGridDrawCell(painter, cell, row, column); });
  mainPalGrid_->SetKeyHook([this](QKeyEvent& event) { return MainPalGridKeyDown(event); });
  connect(mainPalGrid_, &PaletteGrid::CellClicked, this, &TFrmMainPal::MainPalGridClick);
  LoadAttributes();
}

void TFrmMainPal::SetSetCount(int n) {
  setCount_ = n;
  mainPalGrid_->SetRowCount(static_cast<int>(std::min<std::int64_t>(std::int64_t{n} + 1, INT_MAX)));
  tileAttributes_.SetSetCount(n);
}

bool TFrmMainPal::LoadAttributes() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return !error && tileAttributes_.LoadAttributes(folder).Ok();
}

bool TFrmMainPal::SaveAttributes() {
  return tileAttributes_.SaveAttributes(std::filesystem::path(host_.StartDirectory())).Ok();
}

void TFrmMainPal::MainPalGridDrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  const std::int32_t image = SetPaletteCellImage(TileSetKind::Big, row, column, setCount_, 0);
  if (image < 0) return;
  cellPainter_.Paint(painter, cell, mainPalGrid_->palette().color(QPalette::Base), host_.TilesLibrary(), image,
                     BigTileZoom);
  if (column == 0 && tileAttributes_.IsFlagged(row)) {
    // Written like a text box: on the grid's background, over the image.
    painter.setFont(mainPalGrid_->font());
    painter.setPen(mainPalGrid_->palette().color(QPalette::Text));
    painter.setBackground(mainPalGrid_->palette().color(QPalette::Base));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics(mainPalGrid_->font());
    painter.drawText(cell.left(), cell.top() + 4 + metrics.ascent(), QStringLiteral("#"));
  }
}

void TFrmMainPal::MainPalGridClick() {
  ToolState& tools = host_.Tools();
  tools.Draw = DrawMode::BigTile;
  const int row = mainPalGrid_->Row();
  if (row >= 0 && row < setCount_) tools.SelectedTileSet = row;
}

bool TFrmMainPal::MainPalGridKeyDown(QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_F5:
      host_.RepaintMap();
      return true;
    case Qt::Key_F1:
      if (tileAttributes_.Toggle(mainPalGrid_->Row())) {
        // The flag stays flipped either way; the next F1 writes the whole list again.
        if (!SaveAttributes()) QApplication::beep();
        mainPalGrid_->viewport()->update();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace tarnwick
