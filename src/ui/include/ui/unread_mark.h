// The mark of a text box whose text was not read as a number: a light red background and
// the reason as its tool tip, shared by the settings dialog and the vertex panel.
#pragma once

#include <QString>

class QLineEdit;

namespace velk {

// Marks the box with the reason; an empty reason takes the mark away and gives the box
// back its own background and tool tip. A box never marked is never touched.
void MarkUnread(QLineEdit* box, const QString& reason);
bool UnreadMarked(const QLineEdit* box);

}  // namespace velk
