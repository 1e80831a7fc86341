// The status line's rules: which message shows (priorities, lifetimes, the base text coming
// back), the frozen, paused and REC marks, the right-hand text, and eliding to the room left; on
// the status line of a real control panel.
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/status_texts.h"
#include "editor/frozen.h"
#include "ui/client_area.h"
#include "ui/control_panel.h"

namespace velk {
namespace {

using P = StatusPriority;
using L = StatusLifetime;

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setFont(WindowFont());  // as Form1 sets it
    client = new QWidget(&window);
    client->setFixedSize(kClientWidth, kClientHeight);
    panel = std::make_unique<ControlPanel>(client);
    line = std::make_unique<StatusLine>(panel->statusLabel(), [this] { return now; });
  }
  QLabel* label() const { return panel->statusLabel(); }
  QString shown() const { return label()->text(); }
  QLabel* endMark(const char* name) const {
    return label()->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
  }
  int width(const QString& text) const { return label()->fontMetrics().horizontalAdvance(text); }
  // Where the text starts: a label with a frame indents it by half an "x".
  int textLeft() const {
    return label()->contentsRect().left() + label()->fontMetrics().horizontalAdvance('x') / 2;
  }
  // The shown text is the full one shortened at its end, as much as the room needs and
  // hardly more.
  void expectElided(const std::string& full, int room) const {
    const QString text = shown();
    ASSERT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
    EXPECT_TRUE(QString::fromStdString(full).startsWith(text.chopped(1))) << text.toStdString();
    EXPECT_LE(width(text), room);
    EXPECT_GT(width(text), room - 20);  // no more than a character or two short of the room
  }

  QWidget window;
  QWidget* client = nullptr;
  std::unique_ptr<ControlPanel> panel;
  std::uint32_t now = 1000;
  std::unique_ptr<StatusLine> line;
};

// One change of the line, or of the clock.
struct Step {
  enum Kind { Base, Post, Clear, Wait, SetClock, Freeze, Pause } kind;
  std::string text = {};   // Base, Post: the text; Clear: the owner
  std::string owner = {};  // Post
  P priority = P::Normal;
  L lifetime = L::UntilCleared;
  std::uint32_t ms = 0;  // Post: a Timed message's time; Wait, SetClock: the clock
  bool on = false;       // Freeze, Pause
};

Step base(std::string text) { return {.kind = Step::Base, .text = std::move(text)}; }
Step post(std::string owner, std::string text, P priority, L lifetime, std::uint32_t ms = 0) {
  return {.kind = Step::Post,
          .text = std::move(text),
          .owner = std::move(owner),
          .priority = priority,
          .lifetime = lifetime,
          .ms = ms};
}
Step clear(std::string owner) { return {.kind = Step::Clear, .text = std::move(owner)}; }
Step wait(std::uint32_t ms) { return {.kind = Step::Wait, .ms = ms}; }
Step clockAt(std::uint32_t ms) { return {.kind = Step::SetClock, .ms = ms}; }
Step freeze(bool on) { return {.kind = Step::Freeze, .on = on}; }
Step pause(bool on) { return {.kind = Step::Pause, .on = on}; }

TEST_F(StatusLineTest, TheMessageThatShowsFollowsPrioritiesAndLifetimes) {
  const std::string frozen(kFrozenMark);
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string shows;
  };
  const Case cases[] = {
      {"the base without messages", {base(" Links Reset.")}, " Links Reset."},
      {"a message in the base's place",
       {base(" Links Reset."), post("pause", "Paused", P::Normal, L::UntilCleared)},
       "Paused"},
      {"the base back when its owner clears it",
       {base(" Links Reset."), post("pause", "Paused", P::Normal, L::UntilCleared), clear("pause")},
       " Links Reset."},
      {"the base back as last written",
       {base("one"), post("pause", "Paused", P::Normal, L::UntilCleared), base("two"),
        clear("pause")},
       "two"},
      {"another owner's clear ends nothing",
       {base("b"), post("pause", "Paused", P::Normal, L::UntilCleared), clear("count")},
       "Paused"},
      {"the highest priority, whatever the order",
       {post("a", "low", P::Low, L::UntilCleared), post("b", "high", P::High, L::UntilCleared),
        post("c", "normal", P::Normal, L::UntilCleared)},
       "high"},
      {"among equals the newest",
       {post("a", "one", P::Normal, L::UntilCleared), post("b", "two", P::Normal, L::UntilCleared)},
       "two"},
      {"the older equal back when the newer ends",
       {post("a", "one", P::Normal, L::UntilCleared), post("b", "two", P::Normal, L::UntilCleared),
        clear("b")},
       "one"},
      {"an owner's post replaces its own message",
       {base("b"), post("a", "one", P::High, L::UntilCleared),
        post("a", "two", P::Low, L::UntilCleared), post("c", "three", P::Normal, L::UntilCleared),
        clear("c")},
       "two"},
      {"until replaced: a newer equal replaces it",
       {base("b"), post("a", "ended", P::Normal, L::UntilReplaced),
        post("c", "count", P::Normal, L::UntilCleared), clear("c")},
       "b"},
      {"until replaced: a newer higher replaces it",
       {base("b"), post("a", "ended", P::Low, L::UntilReplaced),
        post("c", "count", P::High, L::UntilCleared), clear("c")},
       "b"},
      {"until replaced: a newer lower leaves it",
       {base("b"), post("a", "ended", P::Normal, L::UntilReplaced),
        post("c", "count", P::Low, L::UntilCleared)},
       "ended"},
      {"until replaced: a base write leaves it",
       {base("b"), post("a", "ended", P::Normal, L::UntilReplaced), base(" Links Reset.")},
       "ended"},
      {"until cleared: newer messages leave it",
       {base("b"), post("a", "Paused", P::Normal, L::UntilCleared),
        post("c", "ended", P::High, L::UntilReplaced), post("c", "count", P::High, L::Timed, 10),
        wait(10)},
       "Paused"},
      {"timed: shows until its time is up",
       {base("b"), post("a", "Saved", P::Normal, L::Timed, 3000), wait(2999)},
       "Saved"},
      {"timed: gone when its time is up",
       {base("b"), post("a", "Saved", P::Normal, L::Timed, 3000), wait(3000)},
       "b"},
      {"timed: its time across the clock's wrap",
       {clockAt(0xFFFFF000u), base("b"), post("a", "Saved", P::Normal, L::Timed, 5000), wait(4999)},
       "Saved"},
      {"timed: up across the clock's wrap",
       {clockAt(0xFFFFF000u), base("b"), post("a", "Saved", P::Normal, L::Timed, 5000), wait(5000)},
       "b"},
      {"timed: cleared before its time",
       {base("b"), post("a", "Saved", P::Normal, L::Timed, 3000), clear("a")},
       "b"},
      {"timed: a lower message back when it ends",
       {base("b"), post("c", "count", P::Low, L::UntilCleared),
        post("a", "Saved", P::High, L::Timed, 100), wait(100)},
       "count"},
      {"the frozen mark before the base",
       {base(" Links Reset."), freeze(true)},
       frozen + " Links Reset."},
      {"the frozen mark before a message",
       {base("b"), freeze(true), post("a", "Paused", P::Normal, L::UntilCleared)},
       frozen + "Paused"},
      {"the frozen mark gone",
       {base(" Links Reset."), freeze(true), freeze(false)},
       " Links Reset."},
      {"the paused mark before the base",
       {base(" Links Reset."), pause(true)},
       " Paused  Links Reset."},
      {"the paused mark before a message",
       {base("b"), pause(true), post("a", " 3 vertices selected", P::Low, L::UntilCleared)},
       " Paused  3 vertices selected"},
      {"the frozen mark, then the paused mark",
       {base(" Links Reset."), pause(true), freeze(true)},
       frozen + " Paused  Links Reset."},
      {"the paused mark gone, the frozen mark kept",
       {base(" Links Reset."), freeze(true), pause(true), pause(false)},
       frozen + " Links Reset."},
      {"the frozen mark gone, the paused mark kept",
       {base(" Links Reset."), freeze(true), pause(true), freeze(false)},
       " Paused  Links Reset."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now = 1000;
    line = std::make_unique<StatusLine>(label(), [this] { return now; });
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Base:
          line->setBase(s.text);
          break;
        case Step::Post:
          line->post(
              s.owner,
              {.text = s.text, .priority = s.priority, .lifetime = s.lifetime, .durationMs = s.ms});
          break;
        case Step::Clear:
          line->clear(s.text);
          break;
        case Step::Wait:
          now += s.ms;
          line->expire();
          break;
        case Step::SetClock:
          now = s.ms;
          break;
        case Step::Freeze:
          line->setMark(StatusMark::Frozen, s.on);
          break;
        case Step::Pause:
          line->setMark(StatusMark::Paused, s.on);
          break;
      }
    }
    EXPECT_EQ(line->leftText(), c.shows);
    EXPECT_EQ(shown().toStdString(), c.shows);  // each fits the line whole
  }
}

TEST_F(StatusLineTest, TheModeTextsShowWholeWithAndWithoutREC) {
  EXPECT_EQ(endMark("INDrec"), nullptr);  // made only when a recording first runs
  for (bool recording : {false, true, false}) {
    line->setMark(StatusMark::Recording, recording);
    for (std::string_view text : {kConstructStatus, kSimulateStatus}) {
      line->setBase(text);
      EXPECT_EQ(shown().toStdString(), text) << recording;
    }
    EXPECT_EQ(line->hasMark(StatusMark::Recording), recording);
  }
}

TEST_F(StatusLineTest, RECSitsAtTheRightEndWhileARecordingRuns) {
  line->setBase(kSimulateStatus);
  line->setMark(StatusMark::Recording, true);
  QLabel* rec = endMark("INDrec");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->text(), "REC");
  EXPECT_EQ(rec->geometry(), QRect(label()->width() - 40, 0, 34, label()->height()));
  EXPECT_TRUE(rec->isVisibleTo(label()));
  line->setMark(StatusMark::Recording, false);
  EXPECT_FALSE(rec->isVisibleTo(label()));
  EXPECT_EQ(shown().toStdString(), kSimulateStatus);
}

TEST_F(StatusLineTest, ALongTextIsElidedToTheRoomLeft) {
  // Frozen in Construct mode the line is longer than the whole status line.
  const std::string full = std::string(kFrozenMark) + std::string(kConstructStatus);
  line->setBase(kConstructStatus);
  line->setMark(StatusMark::Frozen, true);
  EXPECT_EQ(line->leftText(), full);
  const QRect inner = label()->contentsRect();
  expectElided(full, inner.right() + 1 - textLeft());
  // REC takes its room from the right end.
  line->setMark(StatusMark::Recording, true);
  expectElided(full, endMark("INDrec")->x() - textLeft());
  // Without the mark the text fits again, and shows whole.
  line->setMark(StatusMark::Frozen, false);
  EXPECT_EQ(shown().toStdString(), kConstructStatus);
}

TEST_F(StatusLineTest, TheRightHandTextSitsAtTheRightEndAndTakesItsRoom) {
  line->setBase(kConstructStatus);
  EXPECT_EQ(endMark("INDfile"), nullptr);  // nothing at the right end until there is a text
  // A name long enough that the mode text must give way to it.
  line->setRightText("Walker-with-wheels-and-a-tail.velk");
  QLabel* file = endMark("INDfile");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->isVisibleTo(label()));
  EXPECT_EQ(file->text(), "Walker-with-wheels-and-a-tail.velk");
  EXPECT_EQ(file->font(), label()->font());  // the line's font
  EXPECT_EQ(file->geometry().right() + 1, label()->width() - 6);
  EXPECT_EQ(file->height(), label()->height());
  // The left text gives way: elided so that it ends before the right-hand text.
  expectElided(std::string(kConstructStatus), file->x() - 6 - textLeft());
  // With REC, the right-hand text moves left of it.
  line->setMark(StatusMark::Recording, true);
  EXPECT_LT(file->geometry().right(), endMark("INDrec")->x());
  expectElided(std::string(kConstructStatus), file->x() - 6 - textLeft());
  line->setMark(StatusMark::Recording, false);
  // A short left text is left whole.
  line->setBase(kSimulateStatus);
  EXPECT_EQ(shown().toStdString(), kSimulateStatus);
  // No more than half the line, shortened in its middle.
  const std::string path =
      "/a/very/long/folder/name/that/goes/on/and/on/and/on/for/ever/and/"
      "ever/until/the/end/of/the/line/Walker.velk";
  line->setRightText(path);
  EXPECT_LE(file->width(), label()->width() / 2);
  EXPECT_TRUE(file->text().startsWith("/a/very"));
  EXPECT_TRUE(file->text().endsWith("Walker.velk"));
  EXPECT_NE(file->text().indexOf(QChar(0x2026)), -1);
  // None again: hidden, and the left text has the whole line.
  line->setRightText("");
  EXPECT_FALSE(file->isVisibleTo(label()));
  line->setBase(kConstructStatus);
  EXPECT_EQ(shown().toStdString(), kConstructStatus);
}

}  // namespace
}  // namespace velk
