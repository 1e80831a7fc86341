// Texts that do not read as numbers, through the real window: the settings dialog keeps
// what Apply does with them, but marks each field it did not read and says below its
// fields what the setting stays at; the vertex panel's fields mark such a text while it is
// typed and say why in the tool tip and the status line. Neither changes what is read.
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
  // The controls keep their places, whatever the dialog shows below them.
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

class UnreadFieldTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    AddVertex(form->scene(), {.X = 200, .Y = 100, .phase = 1});
    frame();
  }
  QLineEdit* field(const char* name) { return w<QLineEdit>(name); }
  std::string status() { return w<QLabel>("ModeIND")->text().toStdString(); }
  // Types into the box, a frame after each key, as a user does.
  void typeInto(QLineEdit* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    for (char ch : text) {
      QTest::keyClick(box, ch);
      frame();
    }
  }
};

TEST_F(UnreadFieldTest, ABoxWhoseTextIsNoNumberIsMarkedWhileTypedAndSaysWhy) {
  struct Case {
    const char* name;   // the box
    const char* other;  // a box beside it, unmarked
    std::string typed;  // what the user types
    std::string said;   // the tool tip and the status line
    std::string kept;   // the vertex's text in the box after Enter
  };
  const Case cases[] = {
      {"txtX", "txtY", "17h", "X: \"17h\" is not a number; it stays 17.", "17"},
      {"txtY", "txtX", "5-", "Y: \"5-\" is not a number; it stays 5.", "5"},
      {"INDrad", "txtX", "2x", "Radius: \"2x\" is not a number; it stays 2.", "2"},
  };
  const std::string construct(kConstructStatus);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit* box = field(c.name);
    typeInto(box, c.typed);
    EXPECT_EQ(box->text().toStdString(), c.typed);  // the box keeps what is typed
    EXPECT_TRUE(marked(box, field(c.other)));
    EXPECT_EQ(box->toolTip().toStdString(), c.said);
    EXPECT_EQ(status(), " " + c.said);
    // Enter: the next frame writes the vertex's value back, and the mark goes.
    QTest::keyClick(box, Qt::Key_Return);
    frame();
    EXPECT_EQ(box->text().toStdString(), c.kept);
    EXPECT_FALSE(marked(box, field(c.other)));
    EXPECT_EQ(box->toolTip(), "");
    EXPECT_EQ(status(), construct);
  }
  // A number, or an empty box, is no fault: nothing marked, nothing said.
  QLineEdit* x = field("txtX");
  for (const std::string text : {"250", ""}) {
    typeInto(x, text);
    if (text.empty()) QTest::keyClick(x, Qt::Key_Backspace);
    frame();
    EXPECT_FALSE(marked(x, field("txtY"))) << text;
    EXPECT_EQ(status(), construct) << text;
  }
  EXPECT_EQ(form->scene().doc.Vertices[1].X, 250.0f);
  // Leaving the box ends the edit: the text is written back and the mark goes.
  typeInto(x, "9q");
  EXPECT_TRUE(marked(x, field("txtY")));
  w<QWidget>("focusdummy")->setFocus();
  frame();
  EXPECT_FALSE(marked(x, field("txtY")));
  EXPECT_EQ(x->text(), "9");
  EXPECT_EQ(status(), construct);
}

}  // namespace
}  // namespace velk::testing
