// File > Recent Files: the last eight scenes opened or saved, newest first, kept in the
// user's settings (QSettings, organisation and application "velk", key "recentFiles")
// from one session to the next. Files that no longer exist are left out; a choice opens
// the file; Clear Recent Files empties the list.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

#include "files/scene_files.h"

class QMenu;

namespace velk {

inline constexpr int kRecentFiles = 8;

class RecentFiles : public QObject {
 public:
  // menu: mnuRecent, which this fills; files: whose current file, when it names one,
  // enters the list; open: what a choice runs, with the file's path.
  RecentFiles(QMenu* menu, SceneFiles& files, std::function<void(const std::string&)> open);

  // A scene opened or saved: first in the list, once.
  void add(const std::string& path);
  // The files of the list that exist, newest first.
  QStringList files() const;
  void clear();

 private:
  // The entries as the list reads now; also each time the menu is about to show.
  void fill();

  QMenu* menu_;
  std::function<void(const std::string&)> open_;
};

}  // namespace velk
