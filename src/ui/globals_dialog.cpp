#include "ui/globals_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/globals.h"

namespace velk {

GlobalsDialog::GlobalsDialog(QWidget* parent, Document& doc, Controls& controls)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      controls_(controls) {
  setWindowTitle("Global Variables");
  // A window of its own does not take its parent's font by itself.
  if (parent) setFont(parent->font());
  setModal(false);
  setFixedSize(274, 200);

  struct Row {
    const char* label;
    int labelY;
    const char* name;
    int boxY;
  };
  static constexpr Row rows[] = {{"Gravity", 16, "Grav", 14},
                                 {"Atmosphere", 46, "Atmos", 42},
                                 {"Wind", 76, "Wind", 72},
                                 {"Default Tension", 106, "Tens", 102},
                                 {"Wall Friction", 136, "Fric", 132},
                                 {"Wall Bounce", 170, "Bounce", 164}};
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(rows[i].label, this);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(10, rows[i].labelY);
    label->adjustSize();
    auto* box = new QLineEdit(this);
    box->setObjectName(rows[i].name);
    box->setGeometry(102, rows[i].boxY, 65, 19);
    const auto which = static_cast<GlobalField>(i);
    // Limits the field on every change of its text, typed or set by the program.
    connect(box, &QLineEdit::textChanged, this, [box, which](const QString& text) {
      if (auto limited = LimitGlobalField(which, text.toStdString()))
        box->setText(QString::fromStdString(*limited));
    });
    fields_[i] = box;
  }

  auto button = [this](const char* caption, const char* name, int y) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(192, y, 71, 23);
    b->setAutoDefault(false);
    return b;
  };
  apply_ = button("Apply", "Command1", 14);
  ok_ = button("OK", "Command3", 44);
  cancel_ = button("Cancel", "Command2", 68);
  connect(apply_, &QPushButton::clicked, this, &GlobalsDialog::apply);
  connect(ok_, &QPushButton::clicked, this, [this] {
    apply();
    close();
  });
  // Cancel and closing through the frame both discard what was typed.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
}

void GlobalsDialog::showDialog() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  const GlobalTexts texts = GlobalsFill(doc_.settings);
  for (int i = 0; i < 6; ++i) fields_[i]->setText(QString::fromStdString(texts[i]));
  show();
  raise();
  activateWindow();
}

void GlobalsDialog::apply() {
  GlobalTexts texts;
  for (int i = 0; i < 6; ++i) texts[i] = fields_[i]->text().toStdString();
  // One step of the history: the settings applied and the sliders set from them.
  if (gestures_) gestures_->begin("Change Settings");
  GlobalsApply(doc_, controls_, texts);
  if (gestures_) gestures_->end();
}

}  // namespace velk
