/*
 * Fills a menu with the recent files and refills it whenever the list announces a change.
 * RecentFileCaptions turns the paths into numbered captions, and Rebuild pairs each caption with
 * its path by position. A chosen item hands its path to the callback given at construction, on a
 * later turn of the event loop.
 */
#include "ui/shell/recent_files_menu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ui/commands/recent_files_list.h"

namespace tarnwick {

namespace {

QString FolderShown(const QString& file) {
  const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  if (folder == home) return QStringLiteral("~");
  // The separator belongs to the test: with the home folder /home/me, /home/me/maps becomes
  // ~/maps, while /home/me2/maps stays whole.
  if (folder.startsWith(home + QDir::separator())) return QStringLiteral("~") + folder.mid(home.size());
  return folder;
}

}  // namespace

QStringList RecentFileCaptions(const QStringList& files) {
  QStringList names;
  for (const QString& file : files) names << QFileInfo(file).fileName();
  QStringList captions;
  for (int i = 0; i < files.size(); ++i) {
    // Indexes 0 to 8 give "&1" to "&9"; from the tenth on the number is plain, as a mnemonic is a
    // single character.
    const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
    // A name is written with "&&", or its ampersand would mark a mnemonic.
    QString caption = QStringLiteral("%1 %2").arg(number, QString(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The list holds the name itself, so a count of 1 means it is unique.
    if (names.count(names[i]) > 1)
      caption += QStringLiteral(" (%1)").arg(FolderShown(files[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    captions << caption;
  }
  return captions;
}

// The menu is the parent and deletes this object, so the creator need not keep a pointer.
RecentFilesMenu::RecentFilesMenu(QMenu& menu, RecentFiles& recent, std::function<void(const QString&)> open)
    : QObject(&menu), menu_(menu), recent_(recent), open_(std::move(open)) {
  menu_.setToolTipsVisible(true);
  connect(&recent_, &RecentFiles::changed, this, &RecentFilesMenu::Rebuild);
  Rebuild();
}

void RecentFilesMenu::Rebuild() {
  // Deletes the old actions too, as the menu owns what addAction made.
  menu_.clear();
  const QStringList files = recent_.Files();
  if (files.isEmpty()) {
    menu_.addAction(QStringLiteral("No recent files"))->setEnabled(false);
    return;
  }
  const QStringList captions = RecentFileCaptions(files);
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    QAction* item = menu_.addAction(captions[i]);
    item->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    item->setToolTip(file);
    item->setData(file);
    // Queued: opening rebuilds this menu, which must not delete the item while it is triggered.
    connect(item, &QAction::triggered, this,
            [this, file] { QMetaObject::invokeMethod(this, [this, file] { open_(file); }, Qt::QueuedConnection); });
  }
}

}  // namespace tarnwick
