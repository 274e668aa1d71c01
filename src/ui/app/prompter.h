#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

namespace tarnwick {

enum class PromptAnswer { Yes, No, Cancel };

// The kinds of file the editor asks for, each with its default extension: maps ("map"),
// segment plans ("mp") and object-set files ("set").
enum class FileKind { Map, Plan, ObjectSets };

// Every message box and file dialog of the editor goes through this seam, so tests can answer
// without a blocking dialog.
class Prompter {
 public:
  virtual ~Prompter() = default;

  // A warning box with Yes, No and Cancel; closing it without a choice answers Cancel.
  virtual PromptAnswer AskYesNoCancel(const QString& text) = 0;
  // A plain information box with OK.
  virtual void Notice(const QString& text) = 0;
  // A warning box with OK.
  virtual void Warning(const QString& text) = 0;
  // The chosen files, in the dialog's order (several only for maps); empty when cancelled.
  virtual QStringList ChooseOpenFiles(FileKind kind) = 0;
  // The chosen path, with the kind's extension when none was typed; empty when cancelled.
  virtual QString ChooseSaveFile(FileKind kind) = 0;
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

  PromptAnswer AskYesNoCancel(const QString& text) override;
  void Notice(const QString& text) override;
  void Warning(const QString& text) override;
  QStringList ChooseOpenFiles(FileKind kind) override;
  QString ChooseSaveFile(FileKind kind) override;

 private:
  QWidget* parent_;
};

}  // namespace tarnwick
