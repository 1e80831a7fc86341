// Paths that once lost the user's work or hid a failure, through the real window: the
// resume file kept when it cannot be read or another window holds it, the box at a
// failed save at close, start-up errors shown over the drawn window, the presets list
// and the text boxes that no longer act unasked, and what the panels show.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <fstream>
#include <sstream>

#include "core/construct.h"
#include "files/scene_writer.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

const std::string kOneVertex = "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX100|Y100|D1|H0|U0|C0|R0|P1|;";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TrustTest : public FormTest {
 protected:
  int live() {
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i) n += form->scene().doc.Vertices[i].InUse == kTrue;
    return n;
  }
  void addVertex() {
    AddVertex(form->scene(), {.X = 300, .Y = 200, .phase = 1});
    frame();
  }
  // A window of its own over the same folders as the fixture's.
  std::unique_ptr<Form1> secondWindow(ScriptedDialogs& d) {
    Form1Paths paths;
    paths.dialogFolder = folder;
    paths.presetsFolder = std::string(VELK_BIN_DIR) + "/presets";
    paths.resumeFile = path("resume.velk");
    auto other = std::make_unique<Form1>(paths);
    other->setDialogs(&d);
    other->startup();
    return other;
  }
};

TEST_F(TrustTest, AStartFileThatCannotBeReadIsToldAndTheResumeFileLoads) {
  fs::create_directories(path("a-folder"));
  struct Case {
    const char* file;
    const char* said;
  };
  const Case cases[] = {{"a-folder", "Is a directory"}, {"missing.velk", "No such file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(path("resume.velk")) << kOneVertex;
    Form1Paths paths;
    paths.dialogFolder = folder;
    paths.resumeFile = path("resume.velk");
    paths.startFile = path(c.file);
    ScriptedDialogs d;
    form = std::make_unique<Form1>(paths);
    form->setDialogs(&d);
    form->startup();
    EXPECT_TRUE(d.notices.empty());  // not before the window shows its first frame
    frame();
    ASSERT_EQ(d.notices.size(), 1u);
    EXPECT_NE(d.notices[0].find(c.file), std::string::npos) << d.notices[0];
    EXPECT_NE(d.notices[0].find(c.said), std::string::npos) << d.notices[0];
    EXPECT_EQ(live(), 1);  // the bot of the last time
    form->close();
    EXPECT_EQ(contents(path("resume.velk")), kOneVertex);
    form->setDialogs(&dialogs);
  }
}

TEST_F(TrustTest, TheStartUpErrorBoxStandsOverTheDrawnWindowAndLetsItClose) {
  Form1Paths paths;
  paths.dialogFolder = folder;
  paths.resumeFile = path("resume.velk");
  paths.startFile = folder;  // a folder
  form = std::make_unique<Form1>(paths);
  start();
  frame();
  auto* box = form->findChild<QMessageBox*>("notice");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->parentWidget(), form.get());
  EXPECT_NE(box->text().toStdString().find("Is a directory"), std::string::npos);
  const QPoint off = box->frameGeometry().center() - form->frameGeometry().center();
  EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
  // While the box is up the window still takes a close request.
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(form->closed());
}

TEST_F(TrustTest, AnUnreadableResumeFileIsNeverReplaced) {
  // A folder where the resume file should be: it exists but cannot be read.
  fs::create_directories(path("resume.velk"));
  std::ofstream(path("resume.velk/inside")) << "keep";
  start();
  frame();
  addVertex();
  // No periodic save and no mode switch writes it; at close the scene goes where the
  // user says.
  w<QAction>("mnuSimulate")->trigger();
  w<QAction>("mnuConstruct")->trigger();
  dialogs.fileAnswers = {path("saved.velk")};
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(fs::is_directory(path("resume.velk")));
  EXPECT_EQ(contents(path("resume.velk/inside")), "keep");
  EXPECT_EQ(contents(path("saved.velk")), SceneText(form->scene().doc));
  EXPECT_EQ(form->exitCode(), 0);
}

TEST_F(TrustTest, AFailedSaveAtCloseAsksAndOnlyDiscardLosesTheScene) {
  struct Case {
    const char* name;
    std::deque<FileDialogs::CloseChoice> answers;
    std::deque<std::string> files;
    int exitCode;
    bool savedElsewhere;
  };
  using C = FileDialogs::CloseChoice;
  const Case cases[] = {
      {"discard", {C::Discard}, {}, 1, false},
      {"retry then save as", {C::Retry, C::SaveAs}, {"elsewhere.velk"}, 0, true},
      {"save as cancelled, then discard", {C::SaveAs, C::Discard}, {""}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sub = path(std::string("gone-") + c.name);
    fs::create_directories(sub);
    Form1Paths paths;
    paths.dialogFolder = folder;
    paths.resumeFile = sub + "/resume.velk";
    ScriptedDialogs d;
    form = std::make_unique<Form1>(paths);
    form->setDialogs(&d);
    form->startup();
    addVertex();
    fs::remove_all(sub);  // the folder is gone by the time the window closes
    d.closeAnswers = c.answers;
    for (const std::string& f : c.files) d.fileAnswers.push_back(f.empty() ? f : path(f));
    form->close();
    EXPECT_EQ(d.closeFailures.size(), c.answers.size());
    EXPECT_EQ(form->exitCode(), c.exitCode);
    EXPECT_EQ(fs::exists(path("elsewhere.velk")), c.savedElsewhere);
    fs::remove(path("elsewhere.velk"));
    form->setDialogs(&dialogs);
  }
}

TEST_F(TrustTest, ASecondWindowOnTheSameResumeFileStartsEmptyAndLeavesIt) {
  std::ofstream(path("resume.velk")) << kOneVertex;
  start();
  frame();
  ASSERT_EQ(live(), 1);
  ScriptedDialogs d;
  auto other = secondWindow(d);
  int otherLive = 0;
  for (int i = 1; i <= MaxVertices; ++i) otherLive += other->scene().doc.Vertices[i].InUse == kTrue;
  EXPECT_EQ(otherLive, 0);
  // Its scene goes where the user says, never into the first window's resume file.
  AddVertex(other->scene(), {.X = 50, .Y = 50, .phase = 1});
  AddVertex(other->scene(), {.X = 90, .Y = 50, .phase = 1});
  d.fileAnswers = {path("second.velk")};
  other->close();
  EXPECT_EQ(contents(path("resume.velk")), kOneVertex);
  EXPECT_NE(contents(path("second.velk")).find("VX90"), std::string::npos);
  other.reset();
  // The first window writes its own at close as always.
  addVertex();
  form->close();
  EXPECT_EQ(contents(path("resume.velk")), SceneText(form->scene().doc));
}

TEST_F(TrustTest, OnlyAChoiceFromThePopupLoadsAPreset) {
  start();
  frame();
  addVertex();
  const std::string before = SceneText(form->scene().doc);
  QComboBox* presets = w<QComboBox>("Combo1");
  const QPoint middle = presets->rect().center();
  QWheelEvent notch(middle, presets->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(presets, &notch);
  presets->setFocus();
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_W}) QTest::keyClick(presets, k);
  frame();
  EXPECT_EQ(SceneText(form->scene().doc), before);
  EXPECT_EQ(presets->currentIndex(), -1);
}

TEST_F(TrustTest, TheWriteBackLeavesABoxAloneWhileTheUserTypes) {
  start();
  AddVertex(form->scene(), {.X = 200, .Y = 100, .phase = 1});
  frame();
  QLineEdit* x = w<QLineEdit>("txtX");
  QLineEdit* y = w<QLineEdit>("txtY");
  ASSERT_EQ(x->text(), "200");
  x->setFocus();
  x->end(false);
  // Three backspaces a frame apart empty the box (once they left "2"), then 180 is typed.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(x, Qt::Key_Backspace);
    frame();
  }
  EXPECT_EQ(x->text(), "");
  for (char ch : std::string("180")) {
    QTest::keyClick(x, ch);
    frame();
  }
  EXPECT_EQ(x->text(), "180");
  EXPECT_EQ(form->scene().doc.Vertices[1].X, 180.0f);
  // A lone "-" stays while -20 is typed into Y = 100.
  y->setFocus();
  y->selectAll();
  for (char ch : std::string("-20")) {
    QTest::keyClick(y, ch);
    frame();
    EXPECT_EQ(y->text().back(), QChar(ch));
  }
  EXPECT_EQ(form->scene().doc.Vertices[1].Y, -20.0f);
  // After Enter the next frame writes the box again.
  form->scene().doc.Vertices[1].Y = 42.5f;
  QTest::keyClick(y, Qt::Key_Return);
  frame();
  EXPECT_EQ(y->text(), "42");
}

TEST_F(TrustTest, CtrlAInATextBoxSelectsAll) {
  start();
  AddVertex(form->scene(), {.X = 200, .Y = 100, .phase = 1});
  frame();
  QLineEdit* x = w<QLineEdit>("txtX");
  x->setFocus();
  x->deselect();
  QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(x->selectedText(), "200");
  EXPECT_TRUE(dialogs.titles.empty());  // no Save As box
}

TEST_F(TrustTest, PanelsAndMenusShowOnlyLiveObjects) {
  start();
  AddVertex(form->scene(), {.X = 200, .Y = 100, .phase = 1});
  frame();
  ASSERT_TRUE(w<QGroupBox>("VBOX")->isVisible());
  ASSERT_TRUE(w<QMenu>("mnusel")->menuAction()->isVisible());
  dialogs.confirmAnswers = {true};
  w<QToolButton>("btnNew")->click();
  frame();
  EXPECT_FALSE(w<QGroupBox>("VBOX")->isVisible());
  EXPECT_FALSE(w<QMenu>("mnusel")->menuAction()->isVisible());
}

TEST_F(TrustTest, ThePausedButtonIsFlatGreyInTheWindowsFont) {
  start();
  frame();
  QPushButton* pause = w<QPushButton>("btnPause");
  const QFont font = pause->font();
  pause->click();
  QApplication::processEvents();
  EXPECT_EQ(pause->font(), font);
  const QImage paused = pause->grab().toImage();
  // Away from the caption and the border, every pixel is the flat highlight.
  for (int x = 3; x < 8; ++x)
    for (int y = 3; y < paused.height() - 3; ++y)
      ASSERT_EQ(paused.pixelColor(x, y), QColor(224, 224, 224)) << x << "," << y;
  pause->click();
  EXPECT_EQ(pause->font(), font);
}

TEST_F(TrustTest, ALoadThatLeavesRecordsOutSaysSoOnce) {
  start();
  frame();
  std::string text;
  for (int i = 1; i <= 250; ++i)
    text += "VX" + std::to_string(i) + "|Y10|D" + std::to_string(i) + "|;";
  text += std::string("\x01\x02\xff", 3);
  std::ofstream(path("big.velk"), std::ios::binary) << text;
  dialogs.fileAnswers = {path("big.velk")};
  w<QAction>("mnuOpen")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("Loaded 200 of 250 vertices: a scene holds at most 200."),
            std::string::npos)
      << dialogs.errors[0];
  EXPECT_NE(dialogs.errors[0].find("3 bytes"), std::string::npos) << dialogs.errors[0];
  EXPECT_EQ(live(), 200);
}

}  // namespace
}  // namespace velk::testing
