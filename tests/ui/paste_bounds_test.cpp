// Large clipboards through the real window: a clipboard change looks at the start of the
// text only (Paste is enabled by a vertex record there), a text beyond the load's bound is
// refused at Paste with one message and without being read, and the message of a part
// too large for the scene counts what the text holds.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "files/scene_reader.h"
#include "form_fixture.h"
#include "ui/part_clipboard.h"

namespace velk::testing {
namespace {

// n vertices in a chain of n - 1 links, as scene text.
std::string Chain(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += "VX" + std::to_string(i) + "|Y10|D" + std::to_string(i) + "|;";
  for (int i = 1; i < n; ++i)
    t += "LA" + std::to_string(i) + "|B" + std::to_string(i + 1) + "|L1|;";
  return t;
}

class PasteBoundsTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    QGuiApplication::clipboard()->clear();
    start();
    form->cycleMisc();
    form->cycleDisplay();
  }
  void copied(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    QCoreApplication::processEvents();
  }
  bool pasteEnabled() { return w<QAction>("mnuPaste")->isEnabled(); }
  int live() {
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i) n += form->scene().doc.Vertices[i].InUse == kTrue;
    return n;
  }
};

TEST_F(PasteBoundsTest, AChangedClipboardIsLookedAtOnlyAtItsStart) {
  const std::string vertex = "VX5|Y5|D1|;";
  struct Case {
    const char* name;
    std::string text;
    bool enabled;
  };
  const Case cases[] = {
      {"a vertex first", vertex + std::string(kClipboardLook * 4, ' '), true},
      {"a vertex just within the look", std::string(kClipboardLook - vertex.size(), ' ') + vertex,
       true},
      {"a vertex beyond the look", std::string(kClipboardLook, 'x') + ";" + vertex, false},
      {"no vertex at all", "G0.1;LA1|B2|;hello", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    copied(c.text);
    EXPECT_EQ(pasteEnabled(), c.enabled);
    EXPECT_EQ(MayHoldPart(c.text), c.enabled);
  }
}

TEST_F(PasteBoundsTest, ATextBeyondTheLoadsBoundIsRefusedWithOneMessage) {
  copied("VX5|Y5|D1|;" + std::string(kMaxSceneBytes, ' '));
  ASSERT_TRUE(pasteEnabled());
  dialogs.errors.clear();
  w<QAction>("mnuPaste")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("more than any scene"), std::string::npos) << dialogs.errors[0];
  EXPECT_NE(dialogs.errors[0].find("Nothing was pasted"), std::string::npos);
  EXPECT_EQ(live(), 0);
}

TEST_F(PasteBoundsTest, TheMessageCountsWhatTheTextHolds) {
  copied(Chain(10000));
  dialogs.errors.clear();
  w<QAction>("mnuPaste")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("The part holds 10000 vertices and 9999 links"),
            std::string::npos)
      << dialogs.errors[0];
  EXPECT_EQ(live(), 0);
}

// Blocks beyond the room for them: the message names them, nothing is pasted.
TEST_F(PasteBoundsTest, TheMessageNamesTheBlocksBeyondTheRoom) {
  std::string text = Chain(2);
  for (int b = 0; b < MaxBlocks + 5; ++b) text += "KX" + std::to_string(b) + "|Y0|W1|H1|;";
  copied(text);
  dialogs.errors.clear();
  w<QAction>("mnuPaste")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("The part holds 2 vertices, 1 links and 1005 blocks; the scene "
                                   "has room for 200 more vertices, 200 more links and 1000 more "
                                   "blocks. Nothing was pasted."),
            std::string::npos)
      << dialogs.errors[0];
  EXPECT_EQ(live(), 0);
  EXPECT_TRUE(form->scene().doc.Blocks.empty());
}

}  // namespace
}  // namespace velk::testing
