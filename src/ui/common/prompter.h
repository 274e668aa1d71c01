#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

class QWidget;

namespace tarnwick {

class EditorSettings;


// A message and, on a line of its own, the reason the system gave, when there is one.
QString Reasoned(const QString& text, const std::string& reason);

enum class PromptAnswer { Yes, No, Cancel };

// The kinds of file the editor asks for, each with its default extension: maps ("map"),
// segment plans ("mp"), object-set files ("set"), overview pictures ("bmp" or "png") and a
// merge's conflict lists ("json").
enum class FileKind { Map, Plan, ObjectSets, Picture, ConflictList };

// Every message box and file dialog of the editor goes through this seam, so tests can answer
// without a blocking dialog.
class Prompter {
 public:
  virtual ~Prompter() = default;

  // A warning box with Yes, No and Cancel; closing it without a choice answers Cancel.
  virtual PromptAnswer AskYesNoCancel(const QString& text) = 0;
  // A question box with Yes and No; closing it answers No.
  virtual bool AskYesNo(const QString& text) = 0;
  // A plain information box with OK.
  virtual void Notice(const QString& text) = 0;
  // A warning box with OK.
  virtual void Warning(const QString& text) = 0;
  // A passing word in the main window's status bar, where a box would be in the way: nothing to
  // answer or to close.
  virtual void Tell(const QString& text) = 0;
  // The chosen files, in the dialog's order (several only for maps); empty when cancelled.
  virtual QStringList ChooseOpenFiles(FileKind kind) = 0;
  // The chosen path to save to, with the kind's extension when none was typed; empty when
  // cancelled. The dialog opens on `suggested` (a path: its folder, its name selected) when one
  // is given. Choosing a file that exists asks before replacing it, and No goes back to the
  // dialog; only `ownFile`, the file the work was read from or saved to in this run, is replaced
  // without a question, so that Enter saves in place.
  QString ChooseSaveFile(FileKind kind, const QString& suggested = QString(), const QString& ownFile = QString());
  // A folder; empty when cancelled.
  virtual QString ChooseFolder(const QString& caption) = 0;

 protected:
  // The save dialog alone: the chosen path, with the kind's extension when none was typed;
  // empty when cancelled. It opens on `suggested` when one is given.
  virtual QString PickSaveFile(FileKind kind, const QString& suggested) = 0;
};

// The save question before unsaved work would be lost (the map's, the segments' and the object
// sets'): true to go on. With nothing unsaved it asks nothing; Yes goes on only when `save`
// succeeds, No goes on, and Cancel, or closing the box, stops.
bool AskToSaveFirst(Prompter& prompter, const QString& question, bool unsaved, const std::function<bool()>& save);

// The real dialogs: QMessageBox and QFileDialog, parented to a window.
class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  // File dialogs open in the folder last used for their kind, else in `workspace`, and remember
  // the folder of what was chosen.
  void SetFolders(EditorSettings* settings, std::function<QString()> workspace);

  PromptAnswer AskYesNoCancel(const QString& text) override;
  bool AskYesNo(const QString& text) override;
  void Notice(const QString& text) override;
  void Warning(const QString& text) override;
  // In the status bar of the parent, when it is a main window.
  void Tell(const QString& text) override;
  QStringList ChooseOpenFiles(FileKind kind) override;
  QString ChooseFolder(const QString& caption) override;

 protected:
  QString PickSaveFile(FileKind kind, const QString& suggested) override;

 private:
  QString StartFolder(FileKind kind) const;
  void RememberFolder(FileKind kind, const QString& file);

  QWidget* parent_;
  EditorSettings* settings_ = nullptr;
  std::function<QString()> workspace_;
};

}  // namespace tarnwick
