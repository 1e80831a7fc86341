/*
 * Tints a line edit and shows a reason as its tool tip, and restores its look when the reason is
 * empty. The original palette and tip are kept as dynamic properties on the box itself.
 */
#include "ui/unread_mark.h"

#include <QLineEdit>
#include <QPalette>
#include <QVariant>

namespace velk {
namespace {

// The box's own palette and tool tip, kept while it is marked.
constexpr const char* kOwnPalette = "velkOwnPalette";
constexpr const char* kOwnTip = "velkOwnTip";

const QColor kUnreadBackground(255, 205, 205);

}  // namespace

bool UnreadMarked(const QLineEdit* box) { return box->property(kOwnPalette).isValid(); }

void MarkUnread(QLineEdit* box, const QString& reason) {
  if (reason.isEmpty()) {
    if (!UnreadMarked(box)) return;
    box->setPalette(box->property(kOwnPalette).value<QPalette>());
    box->setToolTip(box->property(kOwnTip).toString());
    // An invalid QVariant removes the property, so UnreadMarked() is false again.
    box->setProperty(kOwnPalette, QVariant());
    box->setProperty(kOwnTip, QVariant());
    return;
  }
  // Saved on the first mark only, or a second reason would store the tint as the box's own
  // palette.
  if (!UnreadMarked(box)) {
    box->setProperty(kOwnPalette, QVariant::fromValue(box->palette()));
    box->setProperty(kOwnTip, box->toolTip());
    QPalette marked = box->palette();
    marked.setColor(QPalette::Base, kUnreadBackground);
    box->setPalette(marked);
  }
  if (box->toolTip() != reason) box->setToolTip(reason);
}

}  // namespace velk
