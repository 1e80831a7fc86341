// Editing at scale through the real window: box selection, the clipboard, Duplicate,
// flips, rotations, nudges, Snap to Grid with its grid, Escape and Space, and the frozen
// run with its single steps; each edit one step of the history.
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "core/construct.h"
#include "core/physics.h"
#include "core/validate.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "render/edit_overlay.h"
#include "support/scene_builder.h"
#include "support/shared_scenes.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The scene text without its mode record.
std::string withoutMode(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t semi; (semi = text.find(';', start)) != std::string::npos; start = semi + 1) {
    const std::string record = text.substr(start, semi - start + 1);
    if (record[0] != 'M') out += record;
  }
  return out;
}

class EditingTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    QGuiApplication::clipboard()->clear();
  }
  void begin() {
    start();
    frame();
  }
  Scene& s() { return form->scene(); }
  std::string text() { return SceneText(s().doc); }
  QWidget* view() { return w<QWidget>("Main"); }
  QPoint at(float x, float y) {
    return QPoint(static_cast<int>(x), view()->height() - 3 - static_cast<int>(y));
  }
  void move(QPoint p) {
    QTest::mouseMove(view(), p + QPoint(0, 1));
    QTest::mouseMove(view(), p);
  }
  void click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    move(p);
    QTest::mousePress(view(), b, m, p);
    QTest::mouseRelease(view(), b, m, p);
    frame();
  }
  // A triangle of clicks, closed on its first vertex; a right click ends the chain.
  void triangle(float x, float y) {
    click(at(x, y));
    click(at(x + 60, y));
    click(at(x + 30, y + 50));
    click(at(x, y));
    click(at(600, 320), Qt::RightButton);
  }
  // A key where the window keeps the focus (the scene view after a click, or focusdummy).
  void key(int k, Qt::KeyboardModifiers m = {}) {
    keyOnly(k, m);
    frame();
  }
  // The key without the frame after it.
  void keyOnly(int k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(),
                    static_cast<Qt::Key>(k), m);
  }
  void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
  void redo() { key(Qt::Key_Y, Qt::ControlModifier); }
  int undoCount() { return form->history().stack().index(); }
  QString undoText() { return w<QAction>("mnuUndo")->text(); }
  std::set<int> selection() {
    std::set<int> out;
    for (int i = 1; i <= MaxVertices; ++i)
      if (s().interaction.Selected[i] == kTrue && s().doc.Vertices[i].InUse == kTrue) out.insert(i);
    return out;
  }
  int live() {
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i) n += s().doc.Vertices[i].InUse == kTrue;
    return n;
  }
  const QImage& shown() { return static_cast<Surface*>(view())->image(); }
};

TEST_F(EditingTest, ABoxSelectsExactlyTheVerticesInsideAndShowsWhileDragged) {
  begin();
  // Five vertices on a row and one above, placed apart (no links).
  for (float x : {100.f, 150.f, 200.f, 250.f, 300.f}) AddVertex(s(), {.X = x, .Y = 100});
  AddVertex(s(), {.X = 200, .Y = 200});
  ClearMultiSelect(s().interaction);
  frame();
  const std::string before = text();
  // Shift + drag from empty space over vertices 2, 3 and 6 (X 140..230, Y 90..210).
  const QPoint from = at(140, 210), to = at(230, 90);
  move(from);
  QTest::mousePress(view(), Qt::LeftButton, Qt::ShiftModifier, from);
  QTest::mouseMove(view(), (from + to) / 2);
  QTest::mouseMove(view(), to);
  frame();
  // The dashed rectangle shows in the window, never in the renderer's picture.
  const QImage& buffer = form->renderer().Buffer;
  int dashes = 0, whiteInPicture = 0;
  for (int x = from.x(); x <= to.x(); ++x) {
    dashes += shown().pixel(x, from.y()) == qRgb(0, 0, 0);
    whiteInPicture += buffer.pixel(x, from.y()) == qRgb(255, 255, 255);
  }
  EXPECT_GT(dashes, (to.x() - from.x()) / 3);
  EXPECT_EQ(whiteInPicture, to.x() - from.x() + 1);
  EXPECT_TRUE(selection().empty());  // not before the release
  QTest::mouseRelease(view(), Qt::LeftButton, Qt::ShiftModifier, to);
  frame();
  EXPECT_EQ(selection(), (std::set<int>{2, 3, 6}));
  EXPECT_EQ(s().interaction.CurrentVertex, 6);
  EXPECT_EQ(w<QGroupBox>("VBOX")->title(), "Vertex 6");
  EXPECT_TRUE(w<QMenu>("mnusel")->menuAction()->isVisible());
  EXPECT_EQ(text(), before);  // selecting is no edit
  EXPECT_EQ(undoCount(), 0);
  // Gone with the release: the window shows the renderer's picture again.
  EXPECT_EQ(shown(), buffer);

  // A Shift-click on a vertex still toggles it, without a box.
  click(at(250, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(selection(), (std::set<int>{2, 3, 4, 6}));
  EXPECT_EQ(s().interaction.CurrentVertex, 6);
}

TEST_F(EditingTest, CopyThenPasteAddsTheTriangleTwentyRightAndTwentyUp) {
  begin();
  triangle(100, 100);
  const Scene start = s();
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(selection(), (std::set<int>{1, 2, 3}));
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(undoCount(), 4);  // select all and copy are no steps

  // The clipboard holds the scene text of the three vertices and three links.
  Document copied;
  LoadDocument(copied, QGuiApplication::clipboard()->text().toStdString());
  Document expectedCopy = start.doc;
  expectedCopy.VertexCount = copied.VertexCount;
  EXPECT_TRUE(copied == expectedCopy) << QGuiApplication::clipboard()->text().toStdString();

  key(Qt::Key_V, Qt::ControlModifier);
  // What the scene must be: the triangle, and its copy in slots 4..6 moved by (20, 20).
  Document expected = start.doc;
  for (int i = 1; i <= 3; ++i) {
    Vertex v = start.doc.Vertices[i];
    v.X += 20;
    v.Y += 20;
    v.heading = 0;
    expected.Vertices[i + 3] = v;
  }
  for (int k = 1; k <= 3; ++k) {
    Link l = start.doc.Links[k];
    l.id1 = static_cast<std::int16_t>(l.id1 + 3);
    l.id2 = static_cast<std::int16_t>(l.id2 + 3);
    expected.Links[k + 3] = l;
  }
  expected.VertexCount = static_cast<std::int16_t>(start.doc.VertexCount + 3);
  EXPECT_EQ(text(), SceneText(expected));
  EXPECT_EQ(validateScene(s()), "");
  EXPECT_EQ(selection(), (std::set<int>{4, 5, 6}));
  EXPECT_EQ(s().interaction.CurrentVertex, 6);
  EXPECT_EQ(undoText(), "&Undo Paste");
  undo();
  EXPECT_EQ(text(), SceneText(start.doc));
}

TEST_F(EditingTest, RepeatedPastesStepAlongUntilTheClipboardChanges) {
  begin();
  triangle(100, 100);
  const Document start = s().doc;
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  key(Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  // Where vertex `slot` of the scene stands compared with vertex `of` of the triangle.
  auto offset = [&](int slot, int of) {
    const Vertex& v = s().doc.Vertices[slot];
    return std::pair{v.X - start.Vertices[of].X, v.Y - start.Vertices[of].Y};
  };
  auto pasteLands = [&](int first, float by) {
    key(Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(offset(first + i, 1 + i), std::pair(by, by)) << first + i;
  };
  // The n-th paste of one clipboard lands n times 20 pixels right and up.
  pasteLands(4, 20);
  pasteLands(7, 40);
  pasteLands(10, 60);
  // Undo takes the paste back but not its count: the next one lands beyond it still.
  undo();
  pasteLands(10, 80);
  // Copy makes a new clipboard: its first paste lands 20 from what was copied, the pasted
  // part at 80.
  key(Qt::Key_C, Qt::ControlModifier);
  pasteLands(13, 100);
  // Duplicate steps along from the selection and leaves the count alone.
  key(Qt::Key_D, Qt::ControlModifier);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(offset(16 + i, 1 + i), std::pair(120.0f, 120.0f));
  pasteLands(19, 120);
  // Another program's text (here the first copy again) is a new clipboard too.
  QGuiApplication::clipboard()->setText(copied);
  pasteLands(22, 20);
  EXPECT_EQ(validateScene(s()), "");
}

TEST_F(EditingTest, APasteOfAHandWrittenTextKeepsItsFieldsAndDropsForeignLinks) {
  begin();
  AddVertex(s(), {.X = 400, .Y = 50});  // vertex 1 of the scene, which no link may reach
  frame();
  const PhysicsSettings settings = s().doc.settings;
  QGuiApplication::clipboard()->setText(
      "G0.9; W12;\n"
      "  vX10|Y30|D7|R12|P2|;\n"
      "VX50|Y30|\n"
      "  D9|H1.5|;\n"
      "LA7|B9|L44.5|T0.25|S30|P1|N15|E2|M120|P3|;\n"
      "LA9|B1|L10|;   \n"
      "\tLA7|B3|L10|");
  frame();
  ASSERT_TRUE(w<QAction>("mnuPaste")->isEnabled());
  w<QWidget>("focusdummy")->setFocus();
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(live(), 3);
  const Vertex &a = s().doc.Vertices[2], &b = s().doc.Vertices[3];
  EXPECT_EQ(a.X, 30.0f);
  EXPECT_EQ(a.Y, 50.0f);
  EXPECT_EQ(a.HasWheel, kTrue);
  EXPECT_EQ(a.Radius, 12);
  EXPECT_EQ(a.phase, 2);
  EXPECT_EQ(b.X, 70.0f);
  EXPECT_EQ(b.MomentX, 1.5);
  EXPECT_EQ(b.phase, 1);
  int links = 0;
  for (int k = 1; k <= MaxLinks; ++k) links += s().doc.Links[k].InUse == kTrue;
  ASSERT_EQ(links, 1);
  const Link& l = s().doc.Links[1];
  EXPECT_EQ(l.id1, 2);
  EXPECT_EQ(l.id2, 3);
  EXPECT_EQ(l.Leng, 44.5f);
  EXPECT_EQ(l.Tens, 0.25f);
  EXPECT_EQ(l.pspan, 30);
  EXPECT_EQ(l.pushr, 1.0f);
  EXPECT_EQ(l.stren, 15.0f);
  EXPECT_EQ(l.lastlen, 2.0f);
  EXPECT_EQ(l.timing, 120);
  EXPECT_EQ(l.phase, 3);
  EXPECT_EQ(s().doc.settings.Gravity, settings.Gravity);  // settings records are ignored
  EXPECT_EQ(s().doc.settings.Wind, settings.Wind);
  EXPECT_EQ(selection(), (std::set<int>{2, 3}));
  EXPECT_EQ(validateScene(s()), "");

  // Text that holds no vertex leaves Paste disabled.
  QGuiApplication::clipboard()->setText("G0.1;LA1|B2|;hello");
  frame();
  EXPECT_FALSE(w<QAction>("mnuPaste")->isEnabled());
}

TEST_F(EditingTest, AFullTableRefusesAPasteWithAMessageAndChangesNothing) {
  std::ofstream(path("resume.velk")) << contents(SharedScenePath(kFullScene).string());
  begin();
  ASSERT_EQ(live(), 200);
  click(at(s().doc.Vertices[1].X, s().doc.Vertices[1].Y));
  ASSERT_EQ(selection().size(), 1u);
  const std::string before = text();
  const int steps = undoCount();
  key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(w<QAction>("mnuPaste")->isEnabled());
  struct Case {
    const char* name;
    int key;
  };
  for (const Case& c : {Case{"Paste", Qt::Key_V}, Case{"Duplicate", Qt::Key_D}}) {
    SCOPED_TRACE(c.name);
    dialogs.errors.clear();
    key(c.key, Qt::ControlModifier);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find("room for 0 more vertices"), std::string::npos)
        << dialogs.errors[0];
    EXPECT_NE(dialogs.errors[0].find("Nothing was pasted"), std::string::npos);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(undoCount(), steps);
  }
}

TEST_F(EditingTest, FlipHorizontalTwiceGivesBackEveryBitAndKeepsRestLengths) {
  begin();
  triangle(100, 100);   // (100, 100), (160, 100), (130, 150)
  click(at(500, 300));  // a vertex outside the selection, linked to nothing
  click(at(600, 320), Qt::RightButton);
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  s().interaction.Selected[4] = kFalse;  // the three of the triangle
  frame();
  const Scene start = s();
  key(Qt::Key_H);
  EXPECT_EQ(undoText(), "&Undo Flip Horizontal");
  // Box X 100..160: X becomes 260 - X.
  EXPECT_EQ(s().doc.Vertices[1].X, 160.0f);
  EXPECT_EQ(s().doc.Vertices[2].X, 100.0f);
  EXPECT_EQ(s().doc.Vertices[3].X, 130.0f);
  EXPECT_EQ(s().doc.Vertices[3].Y, 150.0f);
  EXPECT_EQ(s().doc.Vertices[4].X, 500.0f);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(s().doc.Links[k].Leng, start.doc.Links[k].Leng) << k;
  key(Qt::Key_H);
  EXPECT_EQ(text(), SceneText(start.doc));
  EXPECT_TRUE(s().doc == start.doc);
  // Each flip undone by one Ctrl+Z.
  undo();
  EXPECT_EQ(s().doc.Vertices[1].X, 160.0f);
  undo();
  EXPECT_EQ(text(), SceneText(start.doc));
}

TEST_F(EditingTest, EveryEditIsOneStepUndoneByOneCtrlZ) {
  begin();
  triangle(100, 100);
  click(at(400, 200));
  click(at(600, 320), Qt::RightButton);
  struct Case {
    const char* step;
    int key;  // 0: the menu entry named by action
    Qt::KeyboardModifiers modifiers;
    const char* action;
    int liveAfter;
  };
  const Case cases[] = {
      {"Cut", Qt::Key_X, Qt::ControlModifier, nullptr, 1},
      {"Duplicate", Qt::Key_D, Qt::ControlModifier, nullptr, 7},
      {"Delete Selection", 0, {}, "mnuDeleteSelection", 1},
      {"Flip Horizontal", Qt::Key_H, {}, nullptr, 4},
      {"Flip Vertical", Qt::Key_V, {}, nullptr, 4},
      {"Rotate Left", Qt::Key_BracketLeft, {}, nullptr, 4},
      {"Rotate Right", Qt::Key_BracketRight, {}, nullptr, 4},
      {"Move Selection", Qt::Key_Left, {}, nullptr, 4},
      {"Move Selection", Qt::Key_Up, Qt::ShiftModifier, nullptr, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The triangle selected, the lone vertex not.
    ClearMultiSelect(s().interaction);
    for (int i = 1; i <= 3; ++i) s().interaction.Selected[i] = kTrue;
    s().interaction.CurrentVertex = 3;
    w<QWidget>("focusdummy")->setFocus();
    frame();
    const std::string before = text();
    const int steps = undoCount();
    QGuiApplication::clipboard()->setText("VX1|D1|;");
    if (c.key)
      key(c.key, c.modifiers);
    else
      w<QAction>(c.action)->trigger();
    frame();
    EXPECT_NE(text(), before);
    EXPECT_EQ(live(), c.liveAfter);
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(undoText(), QString("&Undo ") + c.step);
    EXPECT_EQ(validateScene(s()), "");
    // Only Cut writes the clipboard; Duplicate leaves it alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text() == "VX1|D1|;", std::string(c.step) != "Cut");
    const std::string after = text();
    undo();
    EXPECT_EQ(text(), before);
    redo();
    EXPECT_EQ(text(), after);
    undo();
  }
}

TEST_F(EditingTest, ArrowKeysNudgeTheSelectionByOneOrTenPixels) {
  begin();
  triangle(100, 100);
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    float dx, dy;
  };
  const Case cases[] = {
      {Qt::Key_Right, {}, 1, 0},
      {Qt::Key_Left, {}, -1, 0},
      {Qt::Key_Up, {}, 0, 1},
      {Qt::Key_Down, {}, 0, -1},
      {Qt::Key_Right, Qt::ShiftModifier, 10, 0},
      {Qt::Key_Up, Qt::ShiftModifier, 0, 10},
      {Qt::Key_Down, Qt::ShiftModifier, 0, -10},
      {Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, -10, 0},
  };
  for (QWidget* focus : {view(), w<QWidget>("focusdummy")}) {
    focus->setFocus();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << focus->objectName().toStdString() << " key " << c.key);
      const Scene before = s();
      const int steps = undoCount();
      key(c.key, c.modifiers);
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s().doc.Vertices[i].X, before.doc.Vertices[i].X + c.dx);
        EXPECT_EQ(s().doc.Vertices[i].Y, before.doc.Vertices[i].Y + c.dy);
      }
      EXPECT_EQ(undoCount(), steps + 1);
    }
  }
  // In Simulate mode the arrows move nothing.
  key(Qt::Key_F3);
  w<QWidget>("focusdummy")->setFocus();
  const float x = s().doc.Vertices[1].X;
  QTest::keyClick(w<QWidget>("focusdummy"), Qt::Key_Right);
  EXPECT_EQ(s().doc.Vertices[1].X, x);
}

TEST_F(EditingTest, ATextBoxKeepsItsOwnKeys) {
  begin();
  triangle(100, 100);
  click(at(130, 150));  // vertex 3 current: its panel shows
  click(at(600, 320), Qt::RightButton);
  key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  const std::string before = text();
  QLineEdit* box = w<QLineEdit>("txtX");
  box->setFocus();
  box->setText("130");
  box->setCursorPosition(3);
  // The cursor key, the letter and the bracket edit the box, not the selection.
  for (int k : {Qt::Key_Left, Qt::Key_H, Qt::Key_BracketLeft, Qt::Key_V})
    QTest::keyClick(box, static_cast<Qt::Key>(k));
  EXPECT_EQ(box->text(), "13h[v0");
  // Copy and paste are the box's own: its text goes to the clipboard, not the scene's.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "13h[v0");
  box->setCursorPosition(0);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "13h[v013h[v0");
  // A key the box leaves alone reaches no entry either: nothing is duplicated.
  QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(live(), 3);
  EXPECT_EQ(text(), before);
}

TEST_F(EditingTest, TheDeleteKeyKeepsItsMeaningAndShiftInsertPastesNothing) {
  begin();
  const QString part = "VX10|Y10|D1|;";
  for (Qt::KeyboardModifiers m :
       {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier},
        Qt::KeyboardModifiers{Qt::ControlModifier}, Qt::KeyboardModifiers{Qt::AltModifier}}) {
    SCOPED_TRACE(static_cast<int>(m));
    QGuiApplication::clipboard()->setText(part);
    click(at(100, 100));  // a vertex, current and selected; the scene view has the focus
    click(at(600, 320), Qt::RightButton);
    ASSERT_EQ(live(), 1);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(live(), 1);  // no paste
    view()->setFocus();
    key(Qt::Key_Delete, m);
    EXPECT_EQ(live(), 0);  // the Delete command, whatever the modifiers
    EXPECT_EQ(QGuiApplication::clipboard()->text(), part);  // and no Cut
  }
}

TEST_F(EditingTest, EscapeEndsAChainAndSpacePausesInSimulateMode) {
  begin();
  click(at(100, 100));
  click(at(200, 100));
  ASSERT_EQ(s().interaction.DragState, Linking);
  key(Qt::Key_Escape);
  EXPECT_EQ(s().interaction.DragState, Idle);
  EXPECT_EQ(s().interaction.CurrentVertex, 2);  // as a right click: one vertex stays current
  w<QWidget>("focusdummy")->setFocus();
  key(Qt::Key_Space);
  EXPECT_EQ(s().interaction.Paused, kFalse);  // Construct mode
  key(Qt::Key_F3);
  key(Qt::Key_Space);
  EXPECT_EQ(s().interaction.Paused, kTrue);
  key(Qt::Key_Space);
  EXPECT_EQ(s().interaction.Paused, kFalse);
}

TEST_F(EditingTest, EntriesAreDisabledWithNothingToActOn) {
  begin();
  const char* selectionEntries[] = {"mnuCut",
                                    "mnuCopy",
                                    "mnuDuplicate",
                                    "mnuDeleteSelection",
                                    "mnuFlipHorizontal",
                                    "mnuFlipVertical",
                                    "mnuRotateLeft",
                                    "mnuRotateRight"};
  auto enabled = [&](const char* name) { return w<QAction>(name)->isEnabled(); };
  EXPECT_FALSE(enabled("mnuSelectAll"));
  EXPECT_FALSE(enabled("mnuPaste"));
  for (const char* e : selectionEntries) EXPECT_FALSE(enabled(e)) << e;
  click(at(100, 100));
  for (const char* e : selectionEntries) EXPECT_TRUE(enabled(e)) << e;
  EXPECT_TRUE(enabled("mnuSelectAll"));
  click(at(600, 320), Qt::RightButton);
  ClearMultiSelect(s().interaction);
  frame();
  for (const char* e : selectionEntries) EXPECT_FALSE(enabled(e)) << e;
  // A disabled entry's key does nothing.
  const std::string before = text();
  key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(text(), before);
}

TEST_F(EditingTest, SnapToGridPlacesClicksOnGridPointsAndDrawsItsGridInTheWindowOnly) {
  begin();
  click(at(50, 50));
  click(at(600, 320), Qt::RightButton);
  // Off: the window shows exactly the renderer's picture.
  EXPECT_EQ(shown(), form->renderer().Buffer);
  w<QAction>("mnuSnap")->setChecked(true);
  click(at(103, 197));
  EXPECT_EQ(s().doc.Vertices[2].X, 100.0f);
  EXPECT_EQ(s().doc.Vertices[2].Y, 200.0f);
  click(at(600, 320), Qt::RightButton);

  // The grid: every pixel that differs from the renderer's picture is a ground pixel of a
  // grid line, and every ground pixel of a line differs.
  const QImage& buffer = form->renderer().Buffer;
  const int floorRow = buffer.height() - 3;
  int gridPixels = 0;
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x) {
      const bool line = x % 10 == 0 || (floorRow - y) % 10 == 0;
      const bool ground = buffer.pixel(x, y) == qRgb(255, 255, 255);
      const QRgb want = line && ground ? kGridColour : buffer.pixel(x, y);
      if (shown().pixel(x, y) != want) {
        ADD_FAILURE() << "pixel " << x << "," << y;
        return;
      }
      gridPixels += line && ground;
    }
  EXPECT_GT(gridPixels, 20000);
  // The renderer's own picture has no grid: a renderer of its own draws the same.
  Renderer alone;
  alone.resizeBuffer(buffer.width(), buffer.height());
  alone.drawScene(s(), {}, [] {});
  EXPECT_EQ(alone.Buffer, buffer);

  // Simulate mode: no grid, and drags follow the mouse.
  key(Qt::Key_F3);
  EXPECT_EQ(shown(), form->renderer().Buffer);
  w<QAction>("mnuSnap")->setChecked(false);
  key(Qt::Key_F2);
  EXPECT_EQ(shown(), form->renderer().Buffer);
}

TEST_F(EditingTest, FrozenStepsGiveWhatVelkSimWrites) {
  const std::string scene = SharedScenePath("rich.velk").string();
  std::ofstream(path("resume.velk")) << contents(scene);
  start();  // restored in the mode it was saved in, Simulate; no frame has run yet
  const std::string restored = text();
  EXPECT_FALSE(w<QAction>("mnuStep")->isEnabled());
  key(Qt::Key_F7);
  EXPECT_TRUE(w<QAction>("mnuFreeze")->isChecked());
  EXPECT_NE(w<QLabel>("ModeIND")->text().indexOf("Frozen"), -1);
  key(Qt::Key_F3);
  EXPECT_NE(w<QLabel>("ModeIND")->text().indexOf("Frozen"), -1);
  EXPECT_TRUE(w<QAction>("mnuStep")->isEnabled());
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(withoutMode(text()), withoutMode(restored));  // frames run no step
  for (int i = 0; i < 10; ++i) {
    key(Qt::Key_F8);
    frame();
  }
  const std::string command = std::string(VELK_BIN_DIR) + "/velk-sim " + scene + " --steps 10";
  FILE* sim = popen(command.c_str(), "r");
  ASSERT_NE(sim, nullptr);
  std::string simulated;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, sim)) > 0;) simulated.append(buf, n);
  ASSERT_EQ(pclose(sim), 0) << command;
  ASSERT_NE(simulated, restored);
  EXPECT_EQ(withoutMode(text()), withoutMode(simulated));

  // Freeze again: the run goes on by itself, and the status line loses its mark.
  key(Qt::Key_F7);
  EXPECT_EQ(w<QLabel>("ModeIND")->text().indexOf("Frozen"), -1);
  EXPECT_FALSE(w<QAction>("mnuStep")->isEnabled());
  const std::string stepped = text();
  frame();
  EXPECT_NE(text(), stepped);
}

TEST_F(EditingTest, FreezeSetInConstructModeHoldsTheRunFromItsStart) {
  begin();
  triangle(100, 100);
  w<QAction>("mnuFreeze")->trigger();
  const std::string before = text();
  EXPECT_FALSE(w<QAction>("mnuStep")->isEnabled());  // nothing to step in Construct mode
  key(Qt::Key_F8);
  EXPECT_EQ(text(), before);
  key(Qt::Key_F3);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(withoutMode(text()), withoutMode(before));
  // A vertex can still be dragged while frozen.
  const QPoint p = at(160, 100), q = at(180, 140);
  move(p);
  QTest::mousePress(view(), Qt::LeftButton, {}, p);
  QTest::mouseMove(view(), q);
  frame();
  QTest::mouseRelease(view(), Qt::LeftButton, {}, q);
  frame();
  EXPECT_EQ(s().doc.Vertices[2].X, 180.0f);
  EXPECT_EQ(s().doc.Vertices[2].Y, 140.0f);
  // Step runs one physics step with the window's inputs (compared before the next frame,
  // whose write-back of the current vertex's fields takes its whole pixels).
  for (int i = 0; i < 2; ++i) {
    Document expected = s().doc;
    RunSteps(expected, 1,
             WindowInputs(s().interaction, s().view, form->controls().ceilingEnabled(),
                          form->controls().autoReverse()));
    keyOnly(Qt::Key_F8);
    EXPECT_TRUE(s().doc == expected) << i;
  }
  EXPECT_NE(s().doc.Vertices[2].Y, 140.0f);  // gravity pulls
}

}  // namespace
}  // namespace velk::testing
