/*
 * Puts the editor's questions, notices and file choices to the user through Qt. ChooseSaveFile, in
 * the base class, loops over the virtual PickSaveFile and AskYesNo, so the rule on replacing files
 * does not depend on which Prompter is used, while QtPrompter supplies the dialogs. Its open and
 * save dialogs start in StartFolder's folder and pass an accepted choice to RememberFolder; both
 * use what SetFolders stored. AskToSaveFirst builds on the same interface to decide whether a
 * command may go on.
 */
#include "ui/common/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include "ui/common/settings_store.h"

namespace tarnwick {


QString Reasoned(const QString& text, const std::string& reason) {
  return reason.empty() ? text : text + QStringLiteral("\n") + QString::fromStdString(reason);
}

namespace {

QString Title() { return QApplication::applicationName(); }

// The kind's own files first, so the dialog lists them unless asked for more.
QStringList FiltersOf(FileKind kind) {
  const QString all = QStringLiteral("All files (*)");
  switch (kind) {
    case FileKind::Map: return {QStringLiteral("Map files (*.map)"), all};
    case FileKind::Plan: return {QStringLiteral("Segment plan files (*.mp)"), all};
    case FileKind::ObjectSets: return {QStringLiteral("Object set files (*.set)"), all};
    // With no all-files entry, each filter names one format, from which PickSaveFile takes the
    // suffix.
    case FileKind::Picture: return {QStringLiteral("BMP pictures (*.bmp)"), QStringLiteral("PNG pictures (*.png)")};
    case FileKind::ConflictList: return {QStringLiteral("Conflict lists (*.json)"), all};
  }
  return {all};
}

// Each suffix matches the kind's first filter in FiltersOf, so a file saved under a name typed
// without an extension is listed by that filter later.
QString SuffixOf(FileKind kind) {
  switch (kind) {
    case FileKind::Map: return QStringLiteral("map");
    case FileKind::Plan: return QStringLiteral("mp");
    case FileKind::ObjectSets: return QStringLiteral("set");
    case FileKind::Picture: return QStringLiteral("bmp");
    case FileKind::ConflictList: return QStringLiteral("json");
  }
  return {};
}

// Canonical paths resolve links and "..", so two spellings of one file compare equal. The
// canonical path of a missing file is empty, which would make two missing files match;
// ChooseSaveFile therefore checks that `a` exists first.
bool SameFile(const QString& a, const QString& b) {
  return !b.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// The settings are borrowed and must outlive their use here; null turns remembering off. The
// workspace is a function so that its value is asked for when a dialog opens; an empty one gives
// the current directory.
void QtPrompter::SetFolders(EditorSettings* settings, std::function<QString()> workspace) {
  settings_ = settings;
  workspace_ = std::move(workspace);
}

PromptAnswer QtPrompter::AskYesNoCancel(const QString& text) {
  QMessageBox box(QMessageBox::Warning, Title(), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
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

bool QtPrompter::AskYesNo(const QString& text) {
  QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No, parent_);
  // Enter as well as Escape answers No, so a hasty key press in ChooseSaveFile's question replaces
  // nothing.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtPrompter::Notice(const QString& text) { QMessageBox::information(parent_, Title(), text); }

void QtPrompter::Warning(const QString& text) { QMessageBox::warning(parent_, Title(), text); }

void QtPrompter::Tell(const QString& text) {
  // Long enough to be read, short enough not to stand for what the bar shows next.
  constexpr int ShownMilliseconds = 10'000;
  // The cast gives null for a missing parent or one that is no main window, and the text is then
  // dropped.
  if (auto* window = qobject_cast<QMainWindow*>(parent_)) window->statusBar()->showMessage(text, ShownMilliseconds);
}

QStringList QtPrompter::ChooseOpenFiles(FileKind kind) {
  QFileDialog dialog(parent_, QString(), StartFolder(kind));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(kind == FileKind::Map ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilters(FiltersOf(kind));
  dialog.setDefaultSuffix(SuffixOf(kind));
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberFolder(kind, dialog.selectedFiles().constFirst());
  return dialog.selectedFiles();
}

QString Prompter::ChooseSaveFile(FileKind kind, const QString& suggested, const QString& ownFile) {
  // Only a cancelled dialog or an accepted file ends the loop; after No, the refused path is where
  // the dialog reopens. With "a.map" as the own file, choosing it returns at once, while an
  // existing "b.map" is asked about.
  for (QString startAt = suggested;;) {
    const QString file = PickSaveFile(kind, startAt);
    if (file.isEmpty()) return {};
    const bool replacesAnother = QFileInfo::exists(file) && !SameFile(file, ownFile);
    if (!replacesAnother ||
        AskYesNo(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName())))
      return file;
    startAt = file;
  }
}

QString QtPrompter::PickSaveFile(FileKind kind, const QString& suggested) {
  QFileDialog dialog(parent_, QString(), StartFolder(kind));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(FiltersOf(kind));
  dialog.setDefaultSuffix(SuffixOf(kind));
  // Replacing is asked by ChooseSaveFile, where saving over the map's own file can be let through.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // The suffix set above is "bmp", so it has to follow the filter: after a switch to PNG, a typed
  // "town" comes back as "town.png".
  if (kind == FileKind::Picture) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.png")) ? QStringLiteral("png") : QStringLiteral("bmp"));
    });
  }
  if (!suggested.isEmpty()) dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString file = dialog.selectedFiles().constFirst();
  // This happens before ChooseSaveFile asks about replacing, so the folder is remembered even if
  // the answer is No.
  RememberFolder(kind, file);
  return file;
}

QString QtPrompter::ChooseFolder(const QString& caption) {
  // The remembered folders are neither read nor updated here, as they are kept per kind of file.
  const QString start = workspace_ ? workspace_() : QDir::currentPath();
  return QFileDialog::getExistingDirectory(parent_, caption, start);
}

QString QtPrompter::StartFolder(FileKind kind) const {
  if (settings_ != nullptr) {
    // A remembered folder that has since been deleted fails isDir and falls through to the
    // workspace.
    if (const QString folder = settings_->LastFolder(kind); !folder.isEmpty() && QFileInfo(folder).isDir())
      return folder;
  }
  return workspace_ ? workspace_() : QDir::currentPath();
}

void QtPrompter::RememberFolder(FileKind kind, const QString& file) {
  if (settings_ != nullptr) settings_->SetLastFolder(kind, QFileInfo(file).absolutePath());
}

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
