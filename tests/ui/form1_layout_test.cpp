/*
 * Checks the main window as start-up leaves it: the scene's default values, the place and caption
 * of the widgets, the focus chain, the presets list and the menus. Each test first calls the
 * fixture's start(), which shows the window and waits until it is active, and then only reads. No
 * test here runs a frame, so the values are those that start-up itself sets. The larger tests walk
 * a table of expected rows and compare each row with the object found under that name or position.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <string>

#include "core/status_texts.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

TEST_F(FormTest, StartupGivesAFreshSceneAndTheDesignGeometry) {
  start();
  const Scene& s = form->scene();
  // The bound is inclusive, so 201 slots of each array are read, slot 0 among them, although the
  // fixture's meanX() counts live vertices from 1.
  for (int i = 0; i <= 200; ++i) {
    EXPECT_NE(s.doc.Vertices[i].InUse, kTrue) << i;
    EXPECT_NE(s.doc.Links[i].InUse, kTrue) << i;
  }
  EXPECT_EQ(s.doc.CyclePos, 0);
  EXPECT_EQ(s.doc.EditMode, ConstructMode);
  EXPECT_EQ(s.interaction.CurrentPhase, 1);
  const PhysicsSettings d;
  // EXPECT_EQ compares exactly, hence the f suffixes: 0.4 as a double differs from 0.4f, so a
  // float field would fail against it.
  EXPECT_EQ(s.doc.settings.Gravity, 0.4f);
  EXPECT_EQ(s.doc.settings.Atmosphere, 0.01f);
  EXPECT_EQ(s.doc.settings.WallBounce, 0.4f);
  EXPECT_EQ(s.doc.settings.WallFriction, 0.7f);
  EXPECT_EQ(s.doc.settings.Wind, 0.0f);
  EXPECT_EQ(s.doc.settings.DefaultTension, 0.9f);
  EXPECT_EQ(s.doc.settings.MuscleSpeed, 3.0f);
  EXPECT_EQ(s.view.ViewWidth, 640);
  EXPECT_EQ(s.view.ViewHeight, 341);
  // The walls stand inside the view: 640 - 3 = 637 for the right wall and 341 - 6 = 335 for the
  // ceiling. The full-screen test expects the same two margins at the larger size.
  EXPECT_EQ(s.view.RightWall, 637.0f);
  EXPECT_EQ(s.view.Ceiling, 335.0f);
  EXPECT_EQ(s.view.RimColour, (Rgb{0, 0, 0}));
  EXPECT_EQ(s.view.GroundColour, (Rgb{255, 255, 255}));
  EXPECT_EQ(w<QLabel>("ModeIND")->text().toStdString(), kConstructStatus);
  EXPECT_EQ(form->renderer().Buffer.size(), QSize(640, 341));
  EXPECT_EQ(form->windowTitle(), "Velk");
  // The height covers the view and the panel below it: the panel starts at 344 and is 127 high,
  // which gives 471, and 2 pixels remain under it.
  EXPECT_EQ(form->centralWidget()->size(), QSize(640, 473));
  // The sliders show the default settings.
  EXPECT_EQ(w<QSlider>("Slider1")->value(), 0);
  // The slider counts in hundredths: an Atmosphere of 0.01 gives 1, which Label7 shows as 1%.
  EXPECT_EQ(w<QSlider>("Slider2")->value(), 1);
  // Gravity is in hundredths too, 0.4 giving 40, but the caption in Label8 shows twice the stored
  // value, 0.8.
  EXPECT_EQ(w<QSlider>("Slider3")->value(), 40);
  EXPECT_EQ(w<QLabel>("Label6")->text(), "Wind 0");
  EXPECT_EQ(w<QLabel>("Label7")->text(), "Air Friction 1%");
  EXPECT_EQ(w<QLabel>("Label8")->text(), "Gravity 0.8");
}

// Compares position, size, text and tool tip per row, then the states and ranges that do not fit
// the table.
TEST_F(FormTest, EveryControlSitsAtItsPlace) {
  start();
  struct Case {
    const char* name;
    // QWidget::geometry() counts from the parent's corner, so small positions such as 6, 24 for
    // Label1 are not positions in the window.
    QRect geometry;
    const char* text;  // caption, text or title; nullptr when none is checked
    // nullptr leaves the tool tip unchecked; it does not demand an empty one.
    const char* tip;
  };
  const Case cases[] = {
      {"Main", {0, 0, 640, 341}, nullptr, nullptr},
      {"Frame_ControlPanel", {2, 344, 635, 127}, nullptr, nullptr},
      {"btnNew", {2, 2, 24, 24}, nullptr, "New Bot"},
      {"btnOpen", {26, 2, 24, 24}, nullptr, "Load Bot"},
      {"btnSave", {50, 2, 24, 24}, nullptr, "Save Bot"},
      {"BTNpicCon", {82, 2, 24, 24}, nullptr, "Construct Mode (F2)"},
      {"BTNpicSim", {106, 2, 24, 24}, nullptr, "Simulate Mode (F3)"},
      {"btnAddwheel", {138, 2, 24, 24}, nullptr, "Add Wheel to Vertex (Ctrl+W)"},
      {"btnDelete", {162, 2, 24, 24}, nullptr, "Delete Current Vertex or Link"},
      {"BTNGlobals", {194, 2, 24, 24}, nullptr, "Change Global Variables"},
      {"btnResetLinks", {226, 2, 77, 24}, "Reset Links", "Default Links to their current length"},
      {"Label8", {10, 30, 41, 13}, nullptr, nullptr},
      {"Slider3", {18, 44, 25, 63}, nullptr, nullptr},
      {"Label6", {72, 30, 107, 17}, nullptr, nullptr},
      {"Slider1", {64, 42, 121, 17}, nullptr, nullptr},
      {"Label7", {72, 60, 107, 17}, nullptr, nullptr},
      {"Slider2", {64, 72, 121, 17}, nullptr, nullptr},
      {"CHKTop", {78, 90, 103, 13}, "Ceiling Enabled", nullptr},
      {"Combo1", {196, 42, 105, 21}, nullptr, nullptr},
      {"Label4", {334, 30, 57, 35}, "No Selection", nullptr},
      {"VBOX", {316, 2, 89, 99}, "Vertex 0", nullptr},
      {"LBOX", {316, 2, 89, 99}, "Link 0", nullptr},
      {"Frame2", {408, 2, 223, 99}, "Muscle Simulation", nullptr},
      {"ModeIND", {0, 108, 635, 19}, nullptr, nullptr},
      {"Label1", {6, 24, 11, 15}, "X", nullptr},
      {"txtX", {18, 24, 27, 17}, "0", nullptr},
      {"Label2", {6, 42, 11, 15}, "Y", nullptr},
      {"txtY", {18, 40, 27, 15}, "0", nullptr},
      {"Label3", {26, 60, 33, 13}, "Radius", nullptr},
      {"INDrad", {26, 74, 35, 17}, "0", nullptr},
      {"Label5", {28, 30, 33, 13}, "Length", nullptr},
      {"INDlen", {9, 44, 71, 13}, "0", nullptr},
      {"cycleview", {12, 22, 200, 40}, nullptr, nullptr},
      {"INDspd", {10, 70, 45, 13}, "Spd: 3", nullptr},
      {"UpDown1", {62, 68, 39, 16}, nullptr, nullptr},
      {"btnPause", {112, 66, 49, 19}, "Pause", nullptr},
      {"btnRevers", {162, 66, 49, 19}, "Reverse", nullptr},
      {"focusdummy", {-56, 272, 50, 17}, "Option1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This local w hides the fixture's w<T>() until the end of the loop body. findChild() returns
    // null for a missing name instead of throwing, so the assertion below must come before the
    // first use.
    auto* w = form->findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry().topLeft(), c.geometry.topLeft());
    // Position and size are compared apart so that the focus sink can skip the size; the 50 by 17
    // in its row is never compared.
    if (std::string(c.name) != "focusdummy") {
      EXPECT_EQ(w->size(), c.geometry.size());
    }
    if (c.text) {
      // The four classes do not derive from one another, so at most one cast succeeds. A check box
      // counts as a QAbstractButton. A widget of some other class leaves the text empty and fails
      // against a caption that is not.
      QString text;
      if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
      if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
      EXPECT_EQ(text.toStdString(), c.text);
    }
    if (c.tip) {
      EXPECT_EQ(w->toolTip().toStdString(), c.tip);
    }
  }
  EXPECT_TRUE(w<QCheckBox>("CHKTop")->isChecked());
  // Index -1 means that no preset is chosen, and this is what lets the combo box show its
  // placeholder.
  EXPECT_EQ(w<QComboBox>("Combo1")->currentIndex(), -1);
  EXPECT_EQ(w<QComboBox>("Combo1")->placeholderText(), "Presets...");
  // The focus sink lies outside the visible area.
  EXPECT_LT(w<QWidget>("focusdummy")->geometry().right(), 0);
  // Gravity: -100 at the top end.
  EXPECT_EQ(w<QSlider>("Slider3")->minimum(), -100);
  EXPECT_EQ(w<QSlider>("Slider3")->maximum(), 100);
  // A vertical slider has its maximum at the top by default; the inverted appearance puts the
  // minimum there.
  EXPECT_TRUE(w<QSlider>("Slider3")->invertedAppearance());
  EXPECT_EQ(w<QSlider>("Slider1")->minimum(), -20);
  EXPECT_EQ(w<QSlider>("Slider1")->maximum(), 20);
  EXPECT_EQ(w<QSlider>("Slider2")->minimum(), 0);
  EXPECT_EQ(w<QSlider>("Slider2")->maximum(), 100);
}

// Builds one string from the names in the chain, so a missing, extra or misplaced widget changes
// the result.
TEST_F(FormTest, FocusChainFollowsTheOrderOfBuilding) {
  start();
  // The named widgets in the window's focus chain, Qt's own helpers left out: the tab
  // order, with the focus sink last, after the menu bar.
  const std::string expected =
      "Main Frame_ControlPanel btnNew btnOpen btnSave BTNpicCon BTNpicSim btnAddwheel btnDelete "
      "BTNGlobals btnResetLinks Label8 Slider3 Label6 Slider1 Label7 Slider2 CHKTop Combo1 Label4 "
      "VBOX Label1 txtX Label2 txtY Label3 INDrad LBOX Label5 INDlen Frame2 cycleview INDspd "
      "UpDown1 UpDown1Down UpDown1Up btnPause btnRevers ModeIND focusdummy";
  std::string chain;
  bool menuBarBeforeSink = false;
  // The focus chain is a ring: the walk starts after the window and ends on coming back to it. The
  // null check only guards against a broken ring.
  for (QWidget* x = form->nextInFocusChain(); x && x != form.get(); x = x->nextInFocusChain()) {
    if (qobject_cast<QMenuBar*>(x)) menuBarBeforeSink = true;
    const std::string name = x->objectName().toStdString();
    // rfind() with position 0 can match only at the start of the name, so this is a prefix test.
    // Unnamed widgets are skipped as well, but the menu bar check above has already seen them.
    if (name.empty() || name.rfind("qt_", 0) == 0) continue;
    if (name == "focusdummy") {
      EXPECT_TRUE(menuBarBeforeSink);
    }
    // The separator goes before every name but the first, which gives "Main", then "Main
    // Frame_ControlPanel".
    chain += (chain.empty() ? "" : " ") + name;
  }
  EXPECT_EQ(chain, expected);
}

TEST_F(FormTest, PresetsListHoldsTheSevenNamesInOrder) {
  start();
  const char* names[] = {"MuscleDemo.velk", "Walker.velk",     "AntiGrav.velk", "Unicycle.velk",
                         "Dancer.velk",     "Spike-ball.velk", "Jumper.velk"};
  // A wrong count ends the test here, before the names are compared one by one.
  ASSERT_EQ(w<QComboBox>("Combo1")->count(), 7);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(w<QComboBox>("Combo1")->itemText(i).toStdString(), names[i]);
  // The placeholder must not be an entry of the list, where it could be chosen like a preset.
  EXPECT_EQ(w<QComboBox>("Combo1")->findText("Presets..."), -1);
}

// Checks the menu bar first and then each menu, entry by entry, by position.
TEST_F(FormTest, MenusHaveTheirEntriesShortcutsAndCheckMarks) {
  start();
  struct Entry {
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    int checked;  // -1 not checkable
  };
  // The order of rows within one menu is the expected order of its entries. Separators need rows
  // of their own because they take up positions too; their caption is empty.
  const Entry entries[] = {
      {"&File", "mnuNew", "&New", "Ctrl+N", -1},
      {"&File", "mnuOpen", "&Open...", "Ctrl+O", -1},
      {"&File", "mnuSave", "&Save", "Ctrl+S", -1},
      {"&File", "mnuSaveAs", "Save &As...", "Ctrl+A", -1},
      {"&File", "mnuExportPicture", "Export &Picture...", "", -1},
      {"&File", "mnuRecordRun", "&Record Run...", "", 0},
      {"&File", "mnudash5", "", "", -1},
      {"&File", "mnuRecent", "Recent &Files", "", -1},
      {"&File", "mnudash", "", "", -1},
      {"&File", "mnuExit", "E&xit", "", -1},
      {"&Edit", "mnuUndo", "&Undo", "Ctrl+Z", -1},
      {"&Edit", "mnuRedo", "&Redo", "Ctrl+Shift+Z", -1},
      {"&Edit", "mnuEditDash1", "", "", -1},
      {"&Edit", "mnuSelectAll", "Select &All", "Ctrl+Shift+A", -1},
      {"&Edit", "mnuEditDash2", "", "", -1},
      {"&Edit", "mnuCut", "Cu&t", "Ctrl+X", -1},
      {"&Edit", "mnuCopy", "&Copy", "Ctrl+C", -1},
      {"&Edit", "mnuPaste", "&Paste", "Ctrl+V", -1},
      {"&Edit", "mnuDuplicate", "&Duplicate", "Ctrl+D", -1},
      {"&Edit", "mnuDeleteSelection", "D&elete Selection", "", -1},
      {"&Edit", "mnuEditDash3", "", "", -1},
      {"&Edit", "mnuFlipHorizontal", "Flip &Horizontal", "H", -1},
      {"&Edit", "mnuFlipVertical", "Flip &Vertical", "V", -1},
      {"&Edit", "mnuRotateLeft", "Rotate Le&ft", "[", -1},
      {"&Edit", "mnuRotateRight", "Rotate Ri&ght", "]", -1},
      {"&Options", "mnuglobal", "Set Global Variables", "Ctrl+G", -1},
      {"&Options", "mnuAutoRev", "Auto Reverse", "", 1},
      {"&Options", "mnuEvolve", "Evolve...", "", -1},
      {"&Options", "mnuSideWalls", "Side &Walls", "", 1},
      {"&View", "mnuVert", "&Vertices", "", 1},
      {"&View", "mnuLink", "&Links", "", 1},
      {"&View", "mnuhandl", "&Link Handles", "", 0},
      {"&View", "line2", "", "", -1},
      {"&View", "fs", "Full Screen", "F11", 0},
      {"&View", "line3", "", "", -1},
      {"&View", "mnuSnap", "Snap to &Grid", "", 0},
      {"&View", "line4", "", "", -1},
      {"&View", "mnuFollowBot", "&Follow Bot", "F6", 0},
      {"&View", "mnuZoomIn", "Zoom &In", "Ctrl+=", -1},
      {"&View", "mnuZoomOut", "Zoom &Out", "Ctrl+-", -1},
      {"&View", "mnuZoomHome", "&Actual Size", "Ctrl+0", -1},
      {"Vertex", "mnuVertexDelete", "Delete Vertex", "", -1},
      {"Vertex", "mnudash2", "", "", -1},
      {"Vertex", "mnuVertexAddwheel", "Add Wheel...", "Ctrl+W", -1},
      {"Vertex", "mnuVertexDeleteWheel", "Delete Wheel", "", -1},
      {"Link", "mnuLinkDelete", "Delete Link                Del", "", -1},
      {"Link", "mnudash1", "", "", -1},
      {"Link", "mnuLinkLengthReset", "Reset Link Length", "", -1},
      {"Link", "mnuDeleteMuscle", "Delete Muscle", "", -1},
      {"&Mode", "mnuConstruct", "Construct", "F2", -1},
      {"&Mode", "mnuSimulate", "Simulate", "F3", -1},
      {"&Mode", "mnudash3", "", "", -1},
      {"&Mode", "mnuRestart", "&Restart Run", "Ctrl+R", -1},
      {"&Mode", "mnudash4", "", "", -1},
      {"&Mode", "mnuFreeze", "&Freeze", "F7", 0},
      {"&Mode", "mnuStep", "&Step", "F8", -1},
      {"&Help", "mnuShortcuts", "&Keyboard Shortcuts", "", -1},
      {"&Help", "mnuGettingStarted", "&Getting Started", "F1", -1},
      {"&Help", "mnuHelpDash", "", "", -1},
      {"&Help", "mnuAbout", "&About Velk", "", -1},
  };
  // Bar order.
  const QList<QAction*> bar = form->menuBar()->actions();
  const char* order[] = {"&File", "&Edit", "&Options", "&View", "Vertex", "Link", "&Mode", "&Help"};
  // The size must hold before bar[i] is read with the fixed bound of 8.
  ASSERT_EQ(bar.size(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bar[i]->text().toStdString(), order[i]);
  // actions() also returns hidden entries, so being hidden needs its own check.
  EXPECT_FALSE(w<QMenu>("mnusel")->menuAction()->isVisible());
  EXPECT_FALSE(w<QMenu>("mnulinkthing")->menuAction()->isVisible());

  // Counts the rows met so far per menu title. A new title starts at 0: mnuNew is looked up at 0
  // and mnuOpen at 1 in "&File", then mnuUndo at 0 in "&Edit".
  std::map<std::string, int> position;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    QMenu* menu = nullptr;
    for (QAction* a : bar)
      if (a->text() == e.menu) menu = a->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    const int at = position[e.menu]++;
    // Guards the index below when a menu has fewer entries than the table has rows for it.
    ASSERT_LT(at, items.size());
    QAction* a = items[at];
    EXPECT_EQ(a->objectName().toStdString(), e.name);
    EXPECT_EQ(a->text().toStdString(), e.caption);
    // toString() defaults to Qt's portable form, so "Ctrl+N" is expected on every platform; an
    // entry without a shortcut gives an empty string.
    EXPECT_EQ(a->shortcut().toString().toStdString(), e.shortcut);
    // -1 demands an entry that cannot be checked, while 0 and 1 demand a checkable one, whose
    // state is compared next.
    EXPECT_EQ(a->isCheckable(), e.checked >= 0);
    if (e.checked >= 0) {
      EXPECT_EQ(a->isChecked(), e.checked == 1);
    }
    EXPECT_EQ(a->isSeparator(), std::string(e.caption).empty());
  }
}

}  // namespace
}  // namespace velk::testing
