#include "ui/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace velk {
namespace {

constexpr const char* kKey = "recentFiles";

QSettings settings() { return QSettings(QStringLiteral("velk"), QStringLiteral("velk")); }

// The files of the list that exist, newest first, at most kRecentFiles.
QStringList existing(const QStringList& list) {
  QStringList files;
  for (const QString& f : list)
    if (files.size() < kRecentFiles && !files.contains(f) && QFileInfo(f).isFile()) files << f;
  return files;
}

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, SceneFiles& files,
                         std::function<void(const std::string&)> open)
    : menu_(menu), open_(std::move(open)) {
  menu_->setToolTipsVisible(true);  // the entries name the file, their tips its folder
  connect(menu_, &QMenu::aboutToShow, this, &RecentFiles::fill);
  // A scene opened or saved; New leaves the list as it is.
  files.addListener([this](const std::string& file) {
    if (!file.empty()) add(file);
  });
  fill();
}

QStringList RecentFiles::files() const { return existing(settings().value(kKey).toStringList()); }

void RecentFiles::add(const std::string& path) {
  const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  QStringList list = settings().value(kKey).toStringList();
  list.prepend(file);
  settings().setValue(kKey, existing(list));
  fill();
}

void RecentFiles::clear() {
  settings().remove(kKey);
  fill();
}

void RecentFiles::fill() {
  // The old entries go once the event that may have chosen one of them is handled (or with
  // the menu); unnamed until then.
  for (QAction* a : menu_->actions()) {
    menu_->removeAction(a);
    a->setObjectName(QString());
    a->deleteLater();
  }
  const QStringList list = files();
  for (int i = 0; i < list.size(); ++i) {
    const QString& file = list.at(i);
    QString name = QFileInfo(file).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no mnemonic in a file's name
    QAction* a = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    a->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
    a->setToolTip(file);
    const std::string path = file.toStdString();
    connect(a, &QAction::triggered, this, [this, path] { open_(path); });
  }
  if (!list.isEmpty()) menu_->addSeparator()->setObjectName("mnuRecentDash");
  QAction* clearAll = menu_->addAction(QStringLiteral("&Clear Recent Files"));
  clearAll->setObjectName("mnuClearRecent");
  clearAll->setEnabled(!list.isEmpty());
  connect(clearAll, &QAction::triggered, this, &RecentFiles::clear);
}

}  // namespace velk
