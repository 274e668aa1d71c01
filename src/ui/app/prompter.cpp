/*
 * Puts the editor's questions, notices and file choices to the user through modal Qt dialogs, and
 * turns each outcome into a plain answer. A dismissed dialog comes back as Cancel, an empty list
 * or an empty string, so callers need no Qt result codes. AskToSaveFirst uses only the abstract
 * Prompter, so it works the same with a substitute.
 */
#include "ui/app/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace tarnwick {

namespace {

QString Title() { return QApplication::applicationName(); }

QString SuffixOf(FileKind kind) {
  switch (kind) {
    case FileKind::Map: return QStringLiteral("map");
    case FileKind::Plan: return QStringLiteral("mp");
    case FileKind::ObjectSets: return QStringLiteral("set");
  }
  return {};
}

}  // namespace

PromptAnswer QtPrompter::AskYesNoCancel(const QString& text) {
  QMessageBox box(QMessageBox::Warning, Title(), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  // Escape or the close button now counts as Cancel, which the default branch below returns.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    default:
      return PromptAnswer::Cancel;
  }
}

void QtPrompter::Notice(const QString& text) { QMessageBox::information(parent_, Title(), text); }

void QtPrompter::Warning(const QString& text) { QMessageBox::warning(parent_, Title(), text); }

QStringList QtPrompter::ChooseOpenFiles(FileKind kind) {
  QFileDialog dialog(parent_, QString(), QDir::currentPath());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(kind == FileKind::Map ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(SuffixOf(kind));
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtPrompter::ChooseSaveFile(FileKind kind) {
  QFileDialog dialog(parent_, QString(), QDir::currentPath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(SuffixOf(kind));
  // With this option the dialog hands back the path of an existing file without asking about
  // replacing it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // The emptiness test also guards constFirst, which must not be called on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// With unsaved false neither the prompter nor save is called. After Yes, a save that returns false
// makes the whole result false, the same as Cancel.
bool AskToSaveFirst(Prompter& prompter, const QString& question, bool unsaved, const std::function<bool()>& save) {
  if (!unsaved) return true;
  switch (prompter.AskYesNoCancel(question)) {
    case PromptAnswer::Yes:
      // A save that was cancelled or failed must stop the command: the work is still unsaved.
      return save();
    case PromptAnswer::No:
      return true;
    case PromptAnswer::Cancel:
      break;
  }
  return false;
}

}  // namespace tarnwick
