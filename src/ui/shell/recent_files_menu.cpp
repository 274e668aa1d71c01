#include "ui/shell/recent_files_menu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "ui/commands/recent_files_list.h"

namespace tarnwick {

RecentFilesMenu::RecentFilesMenu(QMenu& menu, RecentFiles& recent, std::function<void(const QString&)> open)
    : QObject(&menu), menu_(menu), recent_(recent), open_(std::move(open)) {
  menu_.setToolTipsVisible(true);
  connect(&recent_, &RecentFiles::changed, this, &RecentFilesMenu::Rebuild);
  Rebuild();
}

void RecentFilesMenu::Rebuild() {
  menu_.clear();
  const QStringList files = recent_.Files();
  if (files.isEmpty()) {
    menu_.addAction(QStringLiteral("No recent files"))->setEnabled(false);
    return;
  }
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    // The first nine get a key: "&1" .. "&9".
    const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
    QAction* item = menu_.addAction(QStringLiteral("%1 %2").arg(number, QFileInfo(file).fileName()));
    item->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    item->setToolTip(file);
    item->setData(file);
    // Queued: opening rebuilds this menu, which must not delete the item while it is triggered.
    connect(item, &QAction::triggered, this,
            [this, file] { QMetaObject::invokeMethod(this, [this, file] { open_(file); }, Qt::QueuedConnection); });
  }
}

}  // namespace tarnwick
