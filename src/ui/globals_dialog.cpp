#include "ui/globals_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/globals.h"
#include "ui/client_area.h"
#include "ui/unread_mark.h"

namespace velk {
namespace {

constexpr int kWidth = 274, kHeight = 200;  // the inner area without the note
// The note: below the last field, as wide as the dialog leaves room for.
constexpr int kNoteLeft = 10, kNoteTop = 192, kNoteBottomMargin = 8;

}  // namespace

GlobalsDialog::GlobalsDialog(QWidget* parent, Document& doc, Controls& controls)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      controls_(controls) {
  setWindowTitle("Global Variables");
  // A window of its own does not take its parent's font by itself.
  if (parent) setFont(parent->font());
  setModal(false);
  setFixedSize(kWidth, kHeight);

  struct Row {
    int labelY;
    const char* name;
    int boxY;
  };
  static constexpr Row rows[] = {{16, "Grav", 14},   {46, "Atmos", 42},  {76, "Wind", 72},
                                 {106, "Tens", 102}, {136, "Fric", 132}, {170, "Bounce", 164}};
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(qs(kGlobalCaptions[i]), this);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(10, rows[i].labelY);
    label->adjustSize();
    auto* box = new QLineEdit(this);
    box->setObjectName(rows[i].name);
    box->setGeometry(102, rows[i].boxY, 65, 19);
    const auto which = static_cast<GlobalField>(i);
    // Limits the field on every change of its text, typed or set by the program; a marked
    // field is looked at again.
    connect(box, &QLineEdit::textChanged, this, [this, box, which, i](const QString& text) {
      if (auto limited = LimitGlobalField(which, text.toStdString()))
        box->setText(QString::fromStdString(*limited));
      else if (!unread_[i].isEmpty())
        markField(i);
    });
    fields_[i] = box;
  }
  note_ = new QLabel(this);
  note_->setObjectName("INDunread");
  note_->setWordWrap(true);
  QPalette dark = note_->palette();
  dark.setColor(QPalette::WindowText, QColor(160, 0, 0));
  note_->setPalette(dark);
  note_->hide();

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
  clearMarks();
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
  // What was not read is marked, with the settings as Apply left them.
  for (int i = 0; i < 6; ++i) markField(i);
}

void GlobalsDialog::markField(int i) {
  const auto note = GlobalUnreadNote(static_cast<GlobalField>(i), fields_[i]->text().toStdString(),
                                     doc_.settings);
  unread_[i] = note ? qs(*note) : QString();
  MarkUnread(fields_[i], unread_[i]);
  showNote();
}

void GlobalsDialog::clearMarks() {
  for (int i = 0; i < 6; ++i) {
    unread_[i].clear();
    MarkUnread(fields_[i], {});
  }
  showNote();
}

void GlobalsDialog::showNote() {
  QStringList lines;
  for (const QString& line : unread_)
    if (!line.isEmpty()) lines << line;
  if (lines.isEmpty()) {
    if (!note_->isHidden()) note_->hide();
    if (size() != QSize(kWidth, kHeight)) setFixedSize(kWidth, kHeight);
    return;
  }
  const QString text = lines.join('\n');
  if (note_->text() != text) note_->setText(text);
  const int width = kWidth - 2 * kNoteLeft;
  const int height = note_->heightForWidth(width);
  note_->setGeometry(kNoteLeft, kNoteTop, width, height);
  note_->show();
  setFixedSize(kWidth, kNoteTop + height + kNoteBottomMargin);
}

}  // namespace velk
