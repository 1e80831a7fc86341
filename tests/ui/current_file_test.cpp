// The scene's current file as the window shows it: its name at the right end of the status
// line with " *" while the history holds changes since the last load or save, its path in
// the tool tip, "untitled" after New, nothing at a fresh start; the caption stays "Velk".
// File > Recent Files: the last eight scenes opened or saved, newest first, without files
// that are gone, kept from one window to the next, each opening as Open does.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <filesystem>
#include <fstream>

#include "core/construct.h"
#include "form_fixture.h"
#include "ui/recent_files.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPair =
    "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX100|Y100|D1|H0|U0|C0|R0|P1|;"
    "VX160|Y100|D2|H0|U0|C0|R0|P1|;LA1|B2|L60|T0.9|S40|P0|N20|E0|M180|P1|;";

class CurrentFileTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
  }
  std::string scene(const std::string& name) {
    std::ofstream(path(name)) << kPair;
    return path(name);
  }
  // The right end of the status line; "" when it shows nothing.
  std::string shown() const {
    auto* file = form->findChild<QLabel*>("INDfile");
    return file && file->isVisibleTo(form.get()) ? file->text().toStdString() : "";
  }
  std::string tip() const {
    auto* file = form->findChild<QLabel*>("INDfile");
    return file ? file->toolTip().toStdString() : "";
  }
  void open(const std::string& file) {
    dialogs.fileAnswers = {file};
    w<QAction>("mnuOpen")->trigger();
  }
  void saveAs(const std::string& file) {
    dialogs.fileAnswers = {file};
    w<QAction>("mnuSaveAs")->trigger();
  }
  // An edit as the user makes it: one step of the history.
  void edit() {
    frame();  // the Edit menu's entries follow the scene once a frame
    w<QAction>("mnuSelectAll")->trigger();
    w<QAction>("mnuFlipHorizontal")->trigger();
    frame();
  }
  // The entries of File > Recent Files as the menu shows them when opened.
  QStringList recentEntries() {
    QMenu* menu = w<QMenu>("mnuRecent");
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* a : menu->actions()) entries << (a->isSeparator() ? "-" : a->text());
    return entries;
  }
};

TEST_F(CurrentFileTest, AFreshStartShowsNoFile) {
  frame();
  EXPECT_EQ(form->findChild<QLabel*>("INDfile"), nullptr);
  EXPECT_EQ(form->windowTitle(), "Velk");
}

TEST_F(CurrentFileTest, TheFileAndItsChangeMarkFollowLoadsSavesAndTheHistory) {
  const std::string pair = scene("pair.velk");
  open(pair);
  EXPECT_EQ(shown(), "pair.velk");
  EXPECT_EQ(tip(), pair);
  // In the status line's own font.
  EXPECT_EQ(w<QLabel>("INDfile")->font(), w<QLabel>("ModeIND")->font());
  edit();
  EXPECT_EQ(shown(), "pair.velk *");
  w<QAction>("mnuUndo")->trigger();
  EXPECT_EQ(shown(), "pair.velk");  // back where the file is
  w<QAction>("mnuRedo")->trigger();
  EXPECT_EQ(shown(), "pair.velk *");
  saveAs(path("copy.velk"));
  EXPECT_EQ(shown(), "copy.velk");
  EXPECT_EQ(tip(), path("copy.velk"));
  // A cancelled box changes nothing.
  edit();
  saveAs("");
  EXPECT_EQ(shown(), "copy.velk *");

  dialogs.confirmAnswers = {true};
  w<QAction>("mnuNew")->trigger();
  EXPECT_EQ(shown(), "untitled");
  EXPECT_EQ(tip(), "");
  AddVertex(form->scene(), {.X = 50, .Y = 50, .phase = 1});
  edit();
  EXPECT_EQ(shown(), "untitled *");

  QComboBox* presets = w<QComboBox>("Combo1");
  const int walker = presets->findText("Walker.velk");
  emit presets->activated(walker);
  EXPECT_EQ(shown(), "Walker.velk");
  EXPECT_EQ(form->windowTitle(), "Velk");
}

TEST_F(CurrentFileTest, NewAnsweredNoKeepsTheFile) {
  open(scene("pair.velk"));
  dialogs.confirmAnswers = {false};
  w<QAction>("mnuNew")->trigger();
  EXPECT_EQ(shown(), "pair.velk");
}

TEST_F(CurrentFileTest, ALongNameIsShortenedInItsMiddleAndKeepsItsMark) {
  const std::string name = std::string(120, 'w') + "-the-end.velk";
  open(scene(name));
  edit();
  const QString text = QString::fromStdString(shown());
  EXPECT_TRUE(text.endsWith("-the-end.velk *")) << text.toStdString();
  EXPECT_NE(text.indexOf(QChar(0x2026)), -1);  // the ellipsis in the middle
  EXPECT_EQ(tip(), path(name));
}

TEST_F(CurrentFileTest, TheStartFileIsTheCurrentFile) {
  const std::string file = scene("start.velk");
  form->hide();
  form.reset();
  Form1Paths paths;
  paths.dialogFolder = folder;
  paths.presetsFolder = std::string(VELK_BIN_DIR) + "/presets";
  paths.resumeFile = path("resume.velk");
  paths.startFile = file;
  form = std::make_unique<Form1>(paths);
  form->setDialogs(&dialogs);
  start();
  EXPECT_EQ(shown(), "start.velk");
  EXPECT_EQ(tip(), file);
  EXPECT_EQ(recentEntries(), (QStringList{"&1 start.velk", "-", "&Clear Recent Files"}));
}

TEST_F(CurrentFileTest, RecentFilesListTheLastEightOpenedOrSavedNewestFirst) {
  EXPECT_EQ(recentEntries(), QStringList{"&Clear Recent Files"});
  EXPECT_FALSE(w<QAction>("mnuClearRecent")->isEnabled());
  // Nine files opened, one of them twice, one saved.
  for (int i = 1; i <= 9; ++i) {
    dialogs.confirmAnswers = {true};
    open(scene("bot" + std::to_string(i) + ".velk"));
  }
  dialogs.confirmAnswers = {true};
  open(path("bot5.velk"));
  saveAs(path("saved & kept.velk"));
  QStringList expected = {"&1 saved && kept.velk", "&2 bot5.velk", "&3 bot9.velk",
                          "&4 bot8.velk",          "&5 bot7.velk", "&6 bot6.velk",
                          "&7 bot4.velk",          "&8 bot3.velk", "-",
                          "&Clear Recent Files"};
  EXPECT_EQ(recentEntries(), expected);
  EXPECT_EQ(w<QAction>("mnuRecent2")->toolTip().toStdString(), path("bot5.velk"));

  // A file that is gone is left out.
  fs::remove(path("bot9.velk"));
  expected.removeAt(2);
  for (int i = 2; i < 7; ++i) expected[i].replace(1, 1, QString::number(i + 1));
  EXPECT_EQ(recentEntries(), expected);

  // The list is the user's, kept for the next window.
  form->hide();
  form.reset();
  SetUp();
  EXPECT_EQ(recentEntries(), expected);

  w<QAction>("mnuClearRecent")->trigger();
  EXPECT_EQ(recentEntries(), QStringList{"&Clear Recent Files"});
}

TEST_F(CurrentFileTest, ARecentFileOpensAsOpenDoes) {
  const std::string first = scene("first.velk"), second = scene("second.velk");
  open(first);
  ASSERT_EQ(dialogs.confirmsAsked, 0);  // an empty scene
  dialogs.confirmAnswers = {true};
  open(second);
  ASSERT_EQ(dialogs.confirmsAsked, 1);
  // The scene has content: the box asks; No keeps the scene and its file.
  dialogs.confirmAnswers = {false};
  w<QAction>("mnuRecent2")->trigger();
  EXPECT_EQ(dialogs.confirmsAsked, 2);
  EXPECT_EQ(shown(), "second.velk");
  dialogs.confirmAnswers = {true};
  w<QAction>("mnuRecent2")->trigger();
  EXPECT_EQ(dialogs.confirmsAsked, 3);
  EXPECT_EQ(shown(), "first.velk");
  EXPECT_EQ(form->scene().doc.VertexCount, 2);
  EXPECT_EQ(w<QAction>("mnuUndo")->text(), "&Undo Open first");
  EXPECT_EQ(recentEntries().mid(0, 2), (QStringList{"&1 first.velk", "&2 second.velk"}));

  // A file gone since the menu showed is said, and the scene kept.
  fs::remove(second);
  w<QAction>("mnuRecent2")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("second.velk"), std::string::npos) << dialogs.errors[0];
  EXPECT_EQ(shown(), "first.velk");
}

}  // namespace
}  // namespace velk::testing
