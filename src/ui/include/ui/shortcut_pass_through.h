// An event filter for the text boxes that leaves the window's menu shortcuts working
// while a text box has the focus, where it would otherwise take Ctrl+A and the like.
#pragma once

#include <QObject>

namespace velk {

class ShortcutPassThrough : public QObject {
 public:
  explicit ShortcutPassThrough(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace velk
