// The modeless "Global Variables" dialog: six fields that edit the physical settings.
#pragma once

#include <QDialog>
#include <array>

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"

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
  Document& doc_;
  Gestures* gestures_ = nullptr;
  Controls& controls_;
  std::array<QLineEdit*, 6> fields_{};
  QPushButton* apply_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace velk
