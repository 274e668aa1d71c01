#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "core/objects/object_editor_canvas.h"
#include "core/objects/object_set.h"
#include "ui/common/library_cell_painter.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tarnwick {

class EditorCanvas;
class EditorSession;
class ObjectStrip;
class Prompter;
class TilePalette;

// The object editor: a maximized modal window in which one object set is composed at full size
// on a canvas around a fixed origin. Big tiles come from the "Tiles" palette, which sits inside
// the editor while it is open; objects come from the library strip along the bottom. The mode
// buttons (F1, F2) say what a click places, the mark buttons (F3/F7, F4/F8) toggle marks, and
// Ctrl with a click empties a cell. Its working entries and library survive between openings.
// Esc, the title bar's close and Clear ask before they throw away pieces placed since it opened;
// Exit leaves without a question, as its caption says.
class ObjectEditorWindow : public QDialog {
  Q_OBJECT

 public:
  ObjectEditorWindow(EditorSession& session, Prompter& prompter, QWidget* parent);
  ~ObjectEditorWindow() override;

  // The "Tiles" palette, made after the editor: placed inside it while it is open. `takeOut`
  // frees it from where it is shown before, and `giveBack` puts it back when the editor closes.
  void AttachTilePalette(TilePalette& tiles, std::function<void()> takeOut, std::function<void()> giveBack);

  // A set (null for none) opened in the editor: the set to store back when the user pressed
  // "Done/Save", nothing when the editor was left any other way (its entries stay edited).
  std::optional<ObjectSet> Edit(const ObjectSet* set);
  // The editor on what it holds from its last use (the Objects menu): the set composed when the
  // user pressed "Done/Save", which the caller stores as a new set.
  std::optional<ObjectSet> Compose();

  ObjectEditor& Editor() { return editor_; }
  EditorCanvas& Canvas() { return *canvas_; }
  ObjectStrip& Strip() { return *strip_; }
  // What the controls hold now.
  ObjectEditorControls ReadControls() const;

  // When the editor was opened, for the guard against the tail of the opening double click.
  // Tests move it back instead of waiting.
  void SetClock(ObjectEditor::Clock clock);

 public slots:
  // Esc and the title bar's close come here: pieces placed since the editor opened are not
  // thrown away without a question.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  QWidget* BuildTopBar();
  QWidget* BuildLeftPanel();
  void BuildStrip();
  // The editor as it is: true for "Done/Save". `storesTo` says where "Done/Save" puts the set.
  bool Run(const QString& storesTo);
  void ClearPieces();
  void ShowControls(const ObjectEditorControls& controls);
  void ShowModeAndMarks(const ObjectEditorControls& controls);
  // The editor's keys (F1..F8): true when the key was one of them.
  bool HandleKey(QKeyEvent& event);
  int LibraryImageCount() const;
  // The strip sized for the library, and the tile palette placed inside the editor.
  void ShowLibraryAndTiles();
  void PlaceTilePalette();
  void GiveBackTilePalette();
  void PressOnCanvas(int x, int y, bool ctrl);
  void MoveOnCanvas(int x, int y);
  void DrawStripCell(QPainter& painter, const QRect& cell, int column);

  EditorSession& session_;
  Prompter& prompter_;
  TilePalette* tiles_ = nullptr;
  std::function<void()> takeOutTiles_;
  std::function<void()> giveBackTiles_;
  ObjectEditor editor_;
  // The pieces as the editor opened with them, and whether Exit was pressed.
  std::vector<ObjectSetEntry> openedWith_;
  bool exiting_ = false;
  QPushButton* doneButton_ = nullptr;
  EditorCanvas* canvas_ = nullptr;
  ObjectStrip* strip_ = nullptr;
  LibraryCellPainter stripPainter_;
  QButtonGroup* modeButtons_ = nullptr;
  QToolButton* frontMarkButton_ = nullptr;
  QToolButton* backMarkButton_ = nullptr;
  QToolButton* doorTestButton_ = nullptr;
  QLabel* cellLabel_ = nullptr;
  QLabel* indexLabel_ = nullptr;
  QComboBox* libraryList_ = nullptr;
  QSpinBox* framesEdit_ = nullptr;
  QSpinBox* ticksEdit_ = nullptr;
  QCheckBox* alphaBox_ = nullptr;
  QCheckBox* viewMarksBox_ = nullptr;
  QCheckBox* lineNumbersBox_ = nullptr;
  QSpinBox* lightEdit_ = nullptr;
  QSpinBox* doorEdit_ = nullptr;
  QSpinBox* doorOffsetEdit_ = nullptr;
  QWidget* leftPanel_ = nullptr;
  QWidget* topBar_ = nullptr;
};

}  // namespace tarnwick
