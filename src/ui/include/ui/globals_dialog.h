// The modeless "Global Variables" dialog: six fields that edit the physical settings.
// A field whose text Apply did not read is marked, and a note below the fields (the
// dialog grows for it while it shows) says what was not read and what the setting stays
// at, until the field reads or the dialog opens again.
#pragma once

#include <QDialog>
#include <array>

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velk {

class GlobalsDialog : public QDialog {
  Q_OBJECT
 public:
  GlobalsDialog(QWidget* parent, Document& doc, Controls& controls);
  // Apply and OK become one step of this history.
  void setGestures(Gestures* g) { gestures_ = g; }

  // Fills the fields and shows the dialog when it is closed; brings it to the front
  // when it is open already.
  void showDialog();
  void apply();

  QLineEdit* field(int i) { return fields_[i]; }
  QPushButton* applyButton() { return apply_; }
  QPushButton* okButton() { return ok_; }
  QPushButton* cancelButton() { return cancel_; }

 private:
  // Marks the field, or takes its mark away, by what Apply would make of its text now.
  void markField(int i);
  // The note of the marked fields below the fields, the dialog's height with it.
  void showNote();
  void clearMarks();

  Document& doc_;
  Gestures* gestures_ = nullptr;
  Controls& controls_;
  std::array<QLineEdit*, 6> fields_{};
  // Per field what an Apply did not read in it, while it is marked; empty otherwise.
  std::array<QString, 6> unread_;
  QLabel* note_;  // INDunread
  QPushButton* apply_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace velk
