/*
 * Presents the marked cells of a CompareModel as a table without copying them. A row number is a
 * cell's place in the order of the marks, so CellOf and RowOf undo each other for marked cells,
 * and the side columns keep the order of Sides(). data() hands out text from Worded, which
 * remembers one row at a time. Follow must be called when the marks or values change, or the
 * remembered row goes stale.
 */
#include "ui/compare/difference_list_model.h"

#include <string>

#include "core/compare/layer_words.h"
#include "ui/common/language.h"
#include "ui/models/compare_model.h"

namespace tarnwick {

namespace {

// The cell and its layers, before the sides.
constexpr int LeadingColumns = 2;

const char* SideCaption(ComparedSide side) {
  switch (side) {
    case ComparedSide::ThisMap: return QT_TRANSLATE_NOOP("Tarnwick", "This map");
    case ComparedSide::Other: return QT_TRANSLATE_NOOP("Tarnwick", "Other map");
    case ComparedSide::Ours: return QT_TRANSLATE_NOOP("Tarnwick", "Ours");
    case ComparedSide::Theirs: return QT_TRANSLATE_NOOP("Tarnwick", "Theirs");
    case ComparedSide::Base: return QT_TRANSLATE_NOOP("Tarnwick", "Base");
  }
  return "";
}

}  // namespace

DifferenceListModel::DifferenceListModel(const CompareModel& compare, QObject* parent)
    : QAbstractTableModel(parent), compare_(compare) {}

int DifferenceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(compare_.Marks().Count());
}

int DifferenceListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const LiveComparison* comparison = compare_.Comparison();
  return LeadingColumns + (comparison ? static_cast<int>(comparison->Sides().size()) : 0);
}

QVariant DifferenceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return Translated(QT_TRANSLATE_NOOP("Tarnwick", "Cell"));
  if (section == 1) return Translated(QT_TRANSLATE_NOOP("Tarnwick", "Layers"));
  const LiveComparison* comparison = compare_.Comparison();
  // Section 2 is side 0. A negative section wraps to a huge number and fails the bound check as
  // well.
  const auto side = static_cast<std::size_t>(section - LeadingColumns);
  if (comparison == nullptr || side >= comparison->Sides().size()) return {};
  return Translated(SideCaption(comparison->Sides()[side]));
}

CellPoint DifferenceListModel::CellOf(int row) const { return compare_.Marks().At(row); }

int DifferenceListModel::RowOf(CellPoint cell) const {
  const MarkedCells& marks = compare_.Marks();
  // An unmarked cell is turned away first, since the count of marks before it would name another
  // cell's row. A marked cell with five marks before it is in row 5.
  if (marks.KindAt(cell.X, cell.Y) == 0) return -1;
  return static_cast<int>(marks.CountBefore(cell.X, cell.Y));
}

// Needs an open comparison and a row in range; data() checks both. Keeping the last row saves
// wording it again for each of its columns. The returned reference shows this row only until
// another one is worded.
const QStringList& DifferenceListModel::Worded(int row) const {
  if (row == wordedRow_) return worded_;
  const CellPoint cell = CellOf(row);
  const LiveComparison& comparison = *compare_.Comparison();
  const std::vector<ListedLayer> layers = comparison.ListedAt(compare_.MapCells(), cell.X, cell.Y);
  std::string text;
  AppendNumber(text, cell.X);
  text += ", ";
  AppendNumber(text, cell.Y);
  worded_ = QStringList{QString::fromStdString(text)};
  text.clear();
  for (const ListedLayer& layer : layers) {
    if (!text.empty()) text += ", ";
    text += CellLayerName(layer.Layer);
  }
  worded_ << QString::fromStdString(text);
  for (std::size_t side = 0; side < comparison.Sides().size(); ++side) {
    text.clear();
    for (const ListedLayer& layer : layers) {
      if (!text.empty()) text += "; ";
      // Values is indexed like Sides(), so each text lands in the column headed by its side.
      AppendLayerWords(text, layer.Layer, layer.Values[side]);
    }
    worded_ << QString::fromStdString(text);
  }
  wordedRow_ = row;
  return worded_;
}

QVariant DifferenceListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || compare_.Comparison() == nullptr)
    return {};
  const QStringList& columns = Worded(index.row());
  return index.column() < columns.size() ? columns[index.column()] : QVariant();
}

void DifferenceListModel::Follow() {
  beginResetModel();
  // Cleared before the reset ends, so that a view asking again finds no old words under the same
  // row number.
  wordedRow_ = -1;
  endResetModel();
}

// The range holds even with no comparison: the two leading columns give sections 0 to 1.
void DifferenceListModel::Reword() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

}  // namespace tarnwick
