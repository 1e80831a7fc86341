// Texts that do not read as numbers, through the real window: the settings dialog keeps
// what Apply does with them, but marks each field it did not read and says below its
// fields what the setting stays at.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "core/construct.h"
#include "core/status_texts.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/globals_dialog.h"

namespace velk::testing {
namespace {

// A box is marked when its background differs from that of an unmarked box beside it.
bool marked(const QLineEdit* box, const QLineEdit* plain) {
  return box->palette().color(QPalette::Base) != plain->palette().color(QPalette::Base);
}

class UnreadDialogTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    w<QAction>("mnuglobal")->trigger();
  }
  GlobalsDialog* dialog() { return only<GlobalsDialog>(); }
  QLineEdit* box(GlobalField f) { return dialog()->field(static_cast<int>(f)); }
  void type(GlobalField f, const char* text) {
    QLineEdit* e = box(f);
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
  }
  void apply() { dialog()->applyButton()->click(); }
  // The note below the fields, or "" while it is hidden.
  std::string note() {
    auto* l = dialog()->findChild<QLabel*>("INDunread");
    if (!l) {
      ADD_FAILURE() << "the dialog has no note INDunread";
      return "(none)";
    }
    return l->isVisibleTo(dialog()) ? l->text().toStdString() : "";
  }
  // The fields that are marked, top to bottom, by their names.
  std::string markedFields() {
    std::string out;
    // Tens is never marked in these cases: the others are compared with it.
    const QLineEdit* plain = box(GlobalField::Tens);
    for (int i = 0; i < kGlobalFieldCount; ++i)
      if (marked(dialog()->field(i), plain))
        out += dialog()->field(i)->objectName().toStdString() + " ";
    return out;
  }
  // The specified controls stay where they are, whatever the dialog shows below them.
  void expectControlsInPlace() {
    const int boxY[] = {14, 42, 72, 102, 132, 164};
    for (int i = 0; i < kGlobalFieldCount; ++i)
      EXPECT_EQ(dialog()->field(i)->geometry(), QRect(102, boxY[i], 65, 19)) << i;
    EXPECT_EQ(dialog()->applyButton()->geometry(), QRect(192, 14, 71, 23));
    EXPECT_EQ(dialog()->okButton()->geometry(), QRect(192, 44, 71, 23));
    EXPECT_EQ(dialog()->cancelButton()->geometry(), QRect(192, 68, 71, 23));
  }
};

TEST_F(UnreadDialogTest, ApplyKeepsASettingItDidNotReadAndSaysSoBelowTheFields) {
  const std::string before = SceneText(form->scene().doc);
  type(GlobalField::Grav, "abc");
  EXPECT_EQ(markedFields(), "");  // typing alone marks nothing
  apply();
  // Apply did what it always did: the setting and the sliders as they were.
  EXPECT_EQ(SceneText(form->scene().doc), before);
  EXPECT_EQ(w<QSlider>("Slider3")->value(), 40);
  EXPECT_EQ(box(GlobalField::Grav)->text(), "abc");
  EXPECT_EQ(markedFields(), "Grav ");
  EXPECT_EQ(note(), "Gravity: \"abc\" is not a number; it stays 0.8.");
  EXPECT_EQ(box(GlobalField::Grav)->toolTip().toStdString(), note());
  EXPECT_GT(dialog()->height(), 200);
  EXPECT_EQ(dialog()->width(), 274);
  expectControlsInPlace();
  // Still not a number: still marked, and the note names the text there now.
  type(GlobalField::Grav, "abcd");
  EXPECT_EQ(note(), "Gravity: \"abcd\" is not a number; it stays 0.8.");
  // Corrected: the mark, the note and the room go.
  type(GlobalField::Grav, "0.6");
  EXPECT_EQ(markedFields(), "");
  EXPECT_EQ(note(), "");
  EXPECT_EQ(box(GlobalField::Grav)->toolTip(), "");
  EXPECT_EQ(dialog()->size(), QSize(274, 200));
  expectControlsInPlace();
}

TEST_F(UnreadDialogTest, EveryFieldNotReadHasItsLineAndReopeningClearsThem) {
  struct Case {
    GlobalField field;
    const char* text;
    const char* line;
  };
  const std::vector<Case> cases = {
      {GlobalField::Grav, "1.5x", "Gravity: \"1.5x\" is not a number; it stays 0.8."},
      {GlobalField::Atmos, "", "Atmosphere: the field is empty; it stays 0.01."},
      {GlobalField::Wind, "-", "Wind: \"-\" is not a number; it stays 0."},
      {GlobalField::Fric, "1e39", "Wall Friction: \"1e39\" is too large; it stays 0.7."},
      {GlobalField::Bounce, "0,5", "Wall Bounce: \"0,5\" is not a number; it stays 0.4."},
  };
  std::string lines;
  for (const Case& c : cases) {
    type(c.field, c.text);
    if (!lines.empty()) lines += '\n';
    lines += c.line;
  }
  type(GlobalField::Tens, "2.5");  // read, and applied
  apply();
  EXPECT_EQ(form->scene().doc.settings.DefaultTension, 2.5f);
  EXPECT_EQ(markedFields(), "Grav Atmos Wind Fric Bounce ");
  EXPECT_EQ(note(), lines);
  expectControlsInPlace();
  // The note is whole: every line in its room, inside the dialog.
  auto* l = dialog()->findChild<QLabel*>("INDunread");
  ASSERT_NE(l, nullptr);
  EXPECT_GE(l->height(), l->heightForWidth(l->width()));
  EXPECT_LE(l->geometry().bottom(), dialog()->height());
  EXPECT_GE(l->y(), 183);  // below the last field
  // Cancel, then open again: filled afresh, nothing marked.
  dialog()->cancelButton()->click();
  w<QAction>("mnuglobal")->trigger();
  EXPECT_EQ(markedFields(), "");
  EXPECT_EQ(note(), "");
  EXPECT_EQ(dialog()->size(), QSize(274, 200));
  // OK applies and closes as ever; the marks it made are gone when the dialog opens again.
  type(GlobalField::Wind, "x");
  dialog()->okButton()->click();
  EXPECT_FALSE(dialog()->isVisible());
  w<QAction>("mnuglobal")->trigger();
  EXPECT_EQ(markedFields(), "");
  EXPECT_EQ(note(), "");
}

}  // namespace
}  // namespace velk::testing
