// The Help menu: Keyboard Shortcuts lists every shortcut of the window's entries and the
// scene view's keys from the one table the key handlers read; Getting Started shows the
// README's "Building a bot"; About Velk names the version, the copyright and licence and
// the Qt version. The windows are made when first chosen and do not block the window.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTreeWidget>
#include <fstream>
#include <set>
#include <sstream>

#include "core/construct.h"
#include "form_fixture.h"
#include "ui/help_windows.h"
#include "ui/scene_keys.h"

namespace velk::testing {
namespace {

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The section of a Markdown text from its heading to the next heading of its level.
QString section(const QString& text, const QString& heading) {
  const QStringList lines = text.split('\n');
  QStringList out;
  bool in = false;
  for (const QString& line : lines) {
    if (line.startsWith("## ")) in = line == "## " + heading;
    if (in) out << line;
  }
  return out.join('\n');
}

class HelpTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
  }
  // The shortcuts list as it shows: "group|command|keys" per row.
  std::set<std::string> shownShortcuts() {
    std::set<std::string> rows;
    auto* list = w<QTreeWidget>("lstShortcuts");
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
      const QTreeWidgetItem* group = list->topLevelItem(g);
      for (int i = 0; i < group->childCount(); ++i)
        rows.insert(
            (group->text(0) + "|" + group->child(i)->text(0) + "|" + group->child(i)->text(1))
                .toStdString());
    }
    return rows;
  }
  QWidget* view() { return w<QWidget>("Main"); }
  void clickView(int x, int y) {
    const QPoint p(x, y);
    QTest::mouseMove(view(), p + QPoint(0, 1));
    QTest::mouseMove(view(), p);
    QTest::mousePress(view(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, p);
    frame();
  }
  int live() const {
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i) n += form->scene().doc.Vertices[i].InUse == kTrue;
    return n;
  }
};

TEST_F(HelpTest, TheHelpMenuIsLastAndItsWindowsAreMadeWhenChosen) {
  const QList<QAction*> bar = form->menuBar()->actions();
  ASSERT_FALSE(bar.isEmpty());
  EXPECT_EQ(bar.back()->text(), "&Help");
  EXPECT_EQ(bar.back()->menu(), w<QMenu>("mnuHelp"));
  struct Case {
    const char* entry;
    const char* window;
    const char* title;
  };
  const Case cases[] = {{"mnuShortcuts", "dlgShortcuts", "Keyboard Shortcuts"},
                        {"mnuGettingStarted", "dlgGettingStarted", "Getting Started"},
                        {"mnuAbout", "dlgAbout", "About Velk"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(form->findChild<QDialog*>(c.window), nullptr);
    w<QAction>(c.entry)->trigger();
    auto* window = w<QDialog>(c.window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), c.title);
    // Chosen again, the same window shows.
    window->close();
    w<QAction>(c.entry)->trigger();
    EXPECT_EQ(form->findChildren<QDialog*>(c.window).size(), 1);
    EXPECT_TRUE(window->isVisible());
    window->close();
  }
}

TEST_F(HelpTest, TheShortcutsListNamesEveryShortcutOfTheWindow) {
  // A step renames Undo; the list still names the entry by its verb.
  AddVertex(form->scene(), {.X = 100, .Y = 100, .phase = 1});
  frame();
  w<QAction>("mnuSelectAll")->trigger();
  w<QAction>("mnuFlipHorizontal")->trigger();
  ASSERT_NE(w<QAction>("mnuUndo")->text(), "&Undo");
  w<QAction>("mnuShortcuts")->trigger();
  const std::set<std::string> shown = shownShortcuts();

  int withKeys = 0;
  for (const QAction* a : form->findChildren<QAction*>()) {
    if (a->shortcuts().isEmpty()) continue;
    ++withKeys;
    QStringList keys;
    for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::NativeText);
    const std::string row = ("|" + a->iconText() + "|" + keys.join(", ")).toStdString();
    const bool found = std::any_of(shown.begin(), shown.end(), [&](const std::string& r) {
      return r.size() > row.size() && r.compare(r.size() - row.size(), row.size(), row) == 0;
    });
    EXPECT_TRUE(found) << a->objectName().toStdString() << ": " << row;
  }
  EXPECT_GE(withKeys, 20);  // the loop saw the window's entries
  // Captions without their mnemonics, in their menus, with every key of an entry.
  for (const char* row : {"File|New|Ctrl+N", "File|Save As|Ctrl+A", "Edit|Undo|Ctrl+Z",
                          "Edit|Redo|Ctrl+Shift+Z, Ctrl+Y", "Edit|Rotate Left|[",
                          "Options|Set Global Variables|Ctrl+G", "View|Full Screen|F11",
                          "Vertex|Add Wheel|Ctrl+W", "Mode|Simulate|F3", "Help|Getting Started|F1"})
    EXPECT_EQ(shown.count(row), 1u) << row;
  // Every row of the scene keys' table.
  for (const SceneKey& key : SceneKeys()) {
    const bool found = std::any_of(shown.begin(), shown.end(), [&](const std::string& r) {
      return r.rfind("Scene view|" + std::string(key.description) + "|", 0) == 0;
    });
    EXPECT_TRUE(found) << key.description;
  }
  for (const char* row : {"Scene view|Delete the current vertex or link (any mode)|Del",
                          "Scene view|Move the selection ten pixels up (Construct mode)|Shift+Up",
                          "Scene view|End a chain of clicks (as a right click does)|Esc",
                          "Scene view|Pause or go on (Simulate mode)|Space",
                          "Scene view|Select the vertices in a rectangle (Construct mode)|"
                          "Shift+Drag"})
    EXPECT_EQ(shown.count(row), 1u) << row;
  EXPECT_EQ(static_cast<int>(shown.size()), withKeys + static_cast<int>(SceneKeys().size()));
}

// The table holds the scene view's keys, and each of its keys does what its row says when
// pressed on the view; keys beside the table do nothing there.
TEST_F(HelpTest, TheSceneKeysTableHoldsTheKeysTheViewHandles) {
  std::set<std::string> keys;
  for (const SceneKey& key : SceneKeys())
    if (key.key != Qt::Key_unknown)
      keys.insert(QKeySequence(QKeyCombination(key.modifiers, key.key)).toString().toStdString() +
                  (key.anyModifiers ? " (any)" : ""));
  EXPECT_EQ(keys, (std::set<std::string>{"Del (any)", "Left", "Right", "Up", "Down", "Shift+Left",
                                         "Shift+Right", "Shift+Up", "Shift+Down", "Esc", "Space"}));

  Scene& s = form->scene();
  for (const SceneKey& key : SceneKeys()) {
    if (key.key == Qt::Key_unknown) continue;
    SCOPED_TRACE(key.description);
    dialogs.confirmAnswers = {true};
    w<QAction>("mnuNew")->trigger();
    frame();
    switch (key.action) {
      case SceneKeyAction::DeleteCurrent: {
        clickView(200, 200);  // a vertex, the current one
        ASSERT_EQ(live(), 1);
        QTest::keyClick(view(), key.key, Qt::ShiftModifier);  // with any modifier
        EXPECT_EQ(live(), 0);
        break;
      }
      case SceneKeyAction::Move: {
        const int v = AddVertex(s, {.X = 300, .Y = 150, .phase = 1});
        frame();
        w<QAction>("mnuSelectAll")->trigger();
        const float d = key.far ? 10.0f : 1.0f;
        const float dx = key.arrow == Arrow::Left ? -d : key.arrow == Arrow::Right ? d : 0;
        const float dy = key.arrow == Arrow::Up ? d : key.arrow == Arrow::Down ? -d : 0;
        QTest::keyClick(view(), key.key, Qt::ControlModifier | key.modifiers);  // not its key
        EXPECT_EQ(s.doc.Vertices[v].X, 300.0f);
        QTest::keyClick(view(), key.key, key.modifiers);
        EXPECT_EQ(s.doc.Vertices[v].X, 300.0f + dx);
        EXPECT_EQ(s.doc.Vertices[v].Y, 150.0f + dy);
        break;
      }
      case SceneKeyAction::EndChain: {
        clickView(200, 200);
        ASSERT_EQ(s.interaction.DragState, Linking);
        QTest::keyClick(view(), key.key, Qt::ShiftModifier);  // not its key
        EXPECT_EQ(s.interaction.DragState, Linking);
        QTest::keyClick(view(), key.key);
        EXPECT_EQ(s.interaction.DragState, Idle);
        break;
      }
      case SceneKeyAction::Pause: {
        const Flag before = s.interaction.Paused;
        QTest::keyClick(view(), key.key);  // Construct mode: nothing
        EXPECT_EQ(s.interaction.Paused, before);
        w<QAction>("mnuSimulate")->trigger();
        QTest::keyClick(view(), key.key);
        EXPECT_NE(s.interaction.Paused, before);
        QTest::keyClick(view(), key.key);
        EXPECT_EQ(s.interaction.Paused, before);
        w<QAction>("mnuConstruct")->trigger();
        break;
      }
      case SceneKeyAction::None:
        ADD_FAILURE() << "a row with a key and nothing to do";
        break;
    }
  }
}

TEST_F(HelpTest, GettingStartedIsTheReadmesBuildingABot) {
  const QString readme =
      QString::fromStdString(contents(std::string(VELK_SOURCE_DIR) + "/README.md"));
  const QString expected = section(readme, "Building a bot").trimmed();
  ASSERT_TRUE(expected.startsWith("## Building a bot\n"));
  ASSERT_NE(expected.indexOf("Construct mode"), -1);
  EXPECT_EQ(GettingStartedText().trimmed().toStdString(), expected.toStdString());
  w<QAction>("mnuGettingStarted")->trigger();
  const QString page = w<QTextBrowser>("txtGettingStarted")->toPlainText();
  EXPECT_TRUE(page.startsWith("Building a bot")) << page.left(40).toStdString();
  EXPECT_NE(page.indexOf("Construct mode (F2, the pencil button)"), -1);
  EXPECT_EQ(page.indexOf("**"), -1);  // shown as Markdown, not as its source
}

TEST_F(HelpTest, AboutNamesTheVersionTheCopyrightAndQt) {
  // The version of the project, and the copyright of the package's copyright file.
  const std::string cmake = contents(std::string(VELK_SOURCE_DIR) + "/CMakeLists.txt");
  const QRegularExpressionMatch version =
      QRegularExpression(R"(project\(velk VERSION ([0-9.]+))").match(QString::fromStdString(cmake));
  ASSERT_TRUE(version.hasMatch());
  EXPECT_EQ(QString(VelkVersion()), version.captured(1));
  const std::string copyright = contents(std::string(VELK_SOURCE_DIR) + "/data/debian/copyright");
  const QRegularExpressionMatch holder =
      QRegularExpression(R"(\nCopyright: (.+)\n)").match(QString::fromStdString(copyright));
  ASSERT_TRUE(holder.hasMatch());
  ASSERT_NE(copyright.find("All rights reserved"), std::string::npos);

  w<QAction>("mnuAbout")->trigger();
  const QString text = w<QMessageBox>("dlgAbout")->text();
  EXPECT_NE(text.indexOf("Velk " + version.captured(1)), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("Copyright " + holder.captured(1)), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("All rights reserved"), -1);
  EXPECT_NE(text.indexOf(QString("Qt ") + qVersion()), -1);
  EXPECT_EQ(text.indexOf("free software"), -1);
}

}  // namespace
}  // namespace velk::testing
