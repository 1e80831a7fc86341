// Blocks edited in the window through the camera: Mode > Draw Blocks and its key, a drag
// that draws a block, a click that selects one with its highlight over the frame (never in
// the renderer's picture), moves and resizes, each one step that Undo and Redo take back
// and bring again, Delete, and the clipboard: Copy, Cut, Paste stepping along and
// Duplicate of a block alone.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <functional>
#include <sstream>

#include "core/construct.h"
#include "editor/block_edit.h"
#include "form_fixture.h"
#include "render/edit_overlay.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

// Zoom 2, the picture 100 pixels left and 40 down.
constexpr Camera kZoomed{.offsetX = 100, .offsetY = 40, .zoom = 2};

std::vector<Block> blocksOf(const Document& doc) { return {doc.Blocks.begin(), doc.Blocks.end()}; }
std::string text(const std::vector<Block>& blocks) {
  std::ostringstream out;
  for (const Block& b : blocks) out << '(' << b.X << ' ' << b.Y << ' ' << b.W << ' ' << b.H << ')';
  return out.str();
}
bool same(const std::vector<Block>& a, const std::vector<Block>& b) { return text(a) == text(b); }

class BlockToolTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    QGuiApplication::clipboard()->clear();
    start();
    frame();
    s().view.camera = kZoomed;
    frame();
  }
  Scene& s() { return form->scene(); }
  QWidget* view() { return w<QWidget>("Main"); }
  // The view point that shows the world point (X, Y).
  QPoint at(float X, float Y) {
    return QPoint(static_cast<int>(2 * X - 100),
                  view()->height() - 3 - static_cast<int>(2 * Y - 40));
  }
  void move(QPoint p) {
    QTest::mouseMove(view(), p + QPoint(0, 1));
    QTest::mouseMove(view(), p);
  }
  void drag(QPoint from, QPoint to) {
    move(from);
    QTest::mousePress(view(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view(), (from + to) / 2);
    QTest::mouseMove(view(), to);
    frame();
    QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    frame();
  }
  void click(QPoint p) { drag(p, p); }
  void key(int k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(),
                    static_cast<Qt::Key>(k), m);
    frame();
  }
  QString undoText() { return w<QAction>("mnuUndo")->text(); }
  const QImage& shown() { return static_cast<Surface*>(view())->image(); }
  // The highlight's colour on the top edge of the world rectangle, at its middle column.
  bool highlighted(const Block& b) {
    const QPoint top = at(b.X + b.W / 2, b.Y + b.H);
    return shown().pixel(top) == kBlockHighlight;
  }
};

TEST_F(BlockToolTest, DrawMoveAndResizeAreStepsThatUndoAndRedoTakeBackAndBring) {
  QAction* draw = w<QAction>("mnuDrawBlocks");
  EXPECT_TRUE(draw->isCheckable());
  EXPECT_FALSE(draw->isChecked());
  EXPECT_EQ(draw->shortcut(), QKeySequence("B"));
  view()->setFocus();  // the key acts where the scene view has the focus
  key(Qt::Key_B);
  ASSERT_TRUE(draw->isChecked());

  const Block drawn{200, 40, 50, 30}, moved{220, 50, 50, 30}, resized{220, 50, 60, 40};
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* undo;  // the Undo entry's caption after it
    std::vector<Block> blocks;
    const char* status;  // what the status line says of the selected block
  };
  const Step steps[] = {
      {"draw",
       [&] { drag(at(200, 40), at(250, 70)); },
       "&Undo Draw Block",
       {drawn},
       "Block 1: X 200, Y 40, W 50, H 30"},
      {"move",
       [&] { drag(at(210, 50), at(230, 60)); },
       "&Undo Move Block",
       {moved},
       "Block 1: X 220, Y 50, W 50, H 30"},
      {"resize",
       [&] { drag(at(270, 80), at(280, 90)); },
       "&Undo Resize Block",
       {resized},
       "Block 1: X 220, Y 50, W 60, H 40"},
  };
  std::vector<std::vector<Block>> states{{}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int before = form->history().stack().index();
    step.act();
    EXPECT_EQ(form->history().stack().index(), before + 1);
    EXPECT_EQ(undoText(), step.undo);
    EXPECT_TRUE(same(blocksOf(s().doc), step.blocks)) << text(blocksOf(s().doc));
    EXPECT_EQ(SelectedBlock(s()), 0);
    EXPECT_TRUE(highlighted(step.blocks[0]));
    EXPECT_NE(w<QLabel>("ModeIND")->text().indexOf(step.status), -1)
        << w<QLabel>("ModeIND")->text().toStdString();
    states.push_back(step.blocks);
  }
  // The highlight is the window's: the renderer's picture has the block's outline there.
  const QPoint edge = at(resized.X + resized.W / 2, resized.Y + resized.H);
  EXPECT_EQ(form->renderer().Buffer.pixel(edge), qRgb(0, 0, 0));
  for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
    SCOPED_TRACE(i);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(same(blocksOf(s().doc), states[static_cast<std::size_t>(i)]))
        << text(blocksOf(s().doc));
  }
  for (std::size_t i = 1; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(same(blocksOf(s().doc), states[i])) << text(blocksOf(s().doc));
  }
  // A click on empty space with Draw Blocks on draws nothing and deselects.
  click(at(100, 150));
  EXPECT_EQ(SelectedBlock(s()), -1);
  EXPECT_FALSE(highlighted(resized));
  EXPECT_EQ(w<QLabel>("ModeIND")->text().indexOf("Block 1:"), -1);
  EXPECT_EQ(s().doc.Blocks.size(), 1);
  key(Qt::Key_B);
  EXPECT_FALSE(draw->isChecked());
}

TEST_F(BlockToolTest, TheClipboardCarriesASelectedBlock) {
  s().doc.Blocks.assign({{200, 40, 50, 30}});
  frame();
  click(at(220, 50));
  ASSERT_EQ(SelectedBlock(s()), 0);
  for (const char* entry : {"mnuCut", "mnuCopy", "mnuDuplicate", "mnuDeleteSelection"})
    EXPECT_TRUE(w<QAction>(entry)->isEnabled()) << entry;
  EXPECT_FALSE(w<QAction>("mnuFlipHorizontal")->isEnabled());
  w<QAction>("mnuCopy")->trigger();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("KX200|Y40|W50|H30|;"), std::string::npos) << copied;
  EXPECT_EQ(copied.find('V'), std::string::npos) << copied;  // no vertex
  ASSERT_TRUE(w<QAction>("mnuPaste")->isEnabled());
  const struct {
    const char* name;
    const char* entry;
    const char* undo;
    Block added;  // the new last block, selected
  } cases[] = {
      {"the first paste", "mnuPaste", "&Undo Paste", {220, 60, 50, 30}},
      {"the second paste steps along", "mnuPaste", "&Undo Paste", {240, 80, 50, 30}},
      {"a duplicate of the selected block", "mnuDuplicate", "&Undo Duplicate", {260, 100, 50, 30}},
  };
  int count = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w<QAction>(c.entry)->trigger();
    frame();
    ASSERT_EQ(s().doc.Blocks.size(), ++count);
    EXPECT_TRUE(same({s().doc.Blocks[count - 1]}, {c.added})) << text(blocksOf(s().doc));
    EXPECT_EQ(SelectedBlock(s()), count - 1);
    EXPECT_EQ(undoText(), c.undo);
  }
  // Delete deletes the selected block, Cut another; Undo brings them back.
  key(Qt::Key_Delete);
  EXPECT_EQ(undoText(), "&Undo Delete Block");
  EXPECT_EQ(s().doc.Blocks.size(), 3);
  click(at(220, 50));
  w<QAction>("mnuCut")->trigger();
  frame();
  EXPECT_EQ(undoText(), "&Undo Cut");
  EXPECT_EQ(s().doc.Blocks.size(), 2);
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("KX200|Y40|W50|H30|;"),
            std::string::npos);
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(s().doc.Blocks.size(), 4);
}

TEST_F(BlockToolTest, ThePointerShowsWhatAPressWouldDo) {
  s().doc.Blocks.assign({{200, 40, 50, 30}});
  AddVertex(s(), {.X = 230, .Y = 60, .phase = 1});
  ClearMultiSelect(s().interaction);
  frame();
  const struct {
    const char* name;
    bool drawing;
    QPoint at;
    Qt::CursorShape shape;
  } cases[] = {
      {"empty space", false, at(100, 150), Qt::ArrowCursor},
      {"empty space while drawing", true, at(100, 150), Qt::CrossCursor},
      {"the inside", false, at(210, 50), Qt::SizeAllCursor},
      {"the vertex inside", true, at(230, 60), Qt::ArrowCursor},
      {"the lower-left corner", false, at(200, 40), Qt::SizeBDiagCursor},
      {"the upper-right corner", false, at(250, 70), Qt::SizeBDiagCursor},
      {"the lower-right corner", false, at(250, 40), Qt::SizeFDiagCursor},
      {"the upper-left corner", true, at(200, 70), Qt::SizeFDiagCursor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w<QAction>("mnuDrawBlocks")->setChecked(c.drawing);
    move(c.at);
    EXPECT_EQ(view()->cursor().shape(), c.shape);
  }
  // In Simulate mode the blocks take no press: the arrow everywhere.
  key(Qt::Key_F3);
  move(at(210, 50));
  EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
  key(Qt::Key_F2);
}

TEST_F(BlockToolTest, InSimulateModeADragMovesVerticesOnly) {
  s().doc.Blocks.assign({{200, 40, 50, 30}});
  w<QAction>("mnuDrawBlocks")->trigger();
  click(at(220, 50));
  key(Qt::Key_F3);
  const std::vector<Block> before = blocksOf(s().doc);
  drag(at(220, 50), at(300, 100));   // the inside
  drag(at(250, 70), at(300, 100));   // a corner
  drag(at(400, 100), at(450, 150));  // empty space
  EXPECT_TRUE(same(blocksOf(s().doc), before)) << text(blocksOf(s().doc));
  EXPECT_FALSE(highlighted(before[0]));
  key(Qt::Key_F2);
}

}  // namespace
}  // namespace velk::testing
