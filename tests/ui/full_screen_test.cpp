#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "core/construct.h"
#include "form_fixture.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

TEST_F(FormTest, F11TwiceRestoresTheNormalLayout) {
  start();
  frame();
  QTest::keyClick(form.get(), Qt::Key_F11);
  // The window system may grow the window after the switch; the next frame follows it.
  frame();
  frame();
  const Scene& s = form->scene();
  EXPECT_TRUE(w<QAction>("fs")->isChecked());
  // Full screen: maximised without border and title bar.
  EXPECT_TRUE(form->windowState() & Qt::WindowFullScreen);
  EXPECT_FALSE(w<QWidget>("Frame_ControlPanel")->isVisible());
  EXPECT_FALSE(w<QLabel>("ModeIND")->isVisible());
  EXPECT_FALSE(w<QCheckBox>("CHKTop")->isVisible());
  // The view fills the inner area; the walls and the ceiling follow it.
  EXPECT_EQ(w<QWidget>("Main")->size(), form->centralWidget()->size());
  EXPECT_GT(s.view.ViewHeight, 341);
  EXPECT_EQ(s.view.ViewWidth, w<QWidget>("Main")->width());
  EXPECT_EQ(s.view.RightWall, s.view.ViewWidth - 3.0f);
  EXPECT_EQ(s.view.Ceiling, s.view.ViewHeight - 6.0f);
  EXPECT_EQ(form->renderer().Buffer.size(), w<QWidget>("Main")->size());
  // The menu bar stays, and with it F11.
  EXPECT_TRUE(form->menuBar()->isVisible());

  QTest::keyClick(form.get(), Qt::Key_F11);
  frame();
  EXPECT_FALSE(w<QAction>("fs")->isChecked());
  EXPECT_FALSE(form->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized));
  EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w<QWidget>("Frame_ControlPanel")->isVisible());
  EXPECT_TRUE(w<QLabel>("ModeIND")->isVisible());
  EXPECT_TRUE(w<QCheckBox>("CHKTop")->isVisible());
  EXPECT_EQ(w<QWidget>("Main")->size(), QSize(640, 341));
  EXPECT_EQ(s.view.ViewWidth, 640);
  EXPECT_EQ(s.view.ViewHeight, 341);
  EXPECT_EQ(s.view.RightWall, 637.0f);
  EXPECT_EQ(s.view.Ceiling, 335.0f);
  EXPECT_EQ(form->centralWidget()->size(), QSize(640, 473));
}

TEST_F(FormTest, WindowStateFollowsTheWindowSystem) {
  start();
  // Maximised by other means: the next frame enters the full-screen layout.
  form->showMaximized();
  frame();
  EXPECT_TRUE(w<QAction>("fs")->isChecked());
  // Minimising changes nothing.
  form->showMinimized();
  frame();
  EXPECT_TRUE(w<QAction>("fs")->isChecked());
  // Restored by the window system: the next frame leaves it.
  form->showNormal();
  frame();
  EXPECT_FALSE(w<QAction>("fs")->isChecked());
  EXPECT_EQ(form->scene().view.ViewHeight, 341);
}

TEST_F(FormTest, ResumeFileIsReadAtStartAndWrittenOnClose) {
  const std::string resume = folder + "/resume.velk";
  {
    std::FILE* f = std::fopen(resume.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M1;VX100|Y50|D1|H0.5|U0|C0|R0|P1|;", f);
    std::fclose(f);
  }
  start();
  Scene& s = form->scene();
  // A scene saved in Simulate mode starts in Simulate mode.
  EXPECT_EQ(s.doc.EditMode, SimulateMode);
  ASSERT_EQ(s.doc.Vertices[1].InUse, kTrue);
  EXPECT_EQ(s.doc.Vertices[1].MomentX, 0.5);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
  s.doc.Vertices[1].X = 123;
  form->close();
  EXPECT_TRUE(form->closed());
  std::FILE* f = std::fopen(resume.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[256] = {};
  std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_STREQ(buf, "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M1;VX123|Y50|D1|H0.5|U0|C0|R0|P1|;");
}

TEST_F(FormTest, ClosingBeforeTheResumeFileIsReadKeepsIt) {
  const std::string resume = folder + "/resume.velk";
  const std::string scene = "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX1|Y2|D1|H0|U0|C0|R0|P1|;";
  {
    std::FILE* f = std::fopen(resume.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(scene.c_str(), f);
    std::fclose(f);
  }
  form->close();  // as in the yield of start-up that shows the window
  std::FILE* f = std::fopen(resume.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[256] = {};
  std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf), scene);
}

TEST_F(FormTest, ExitClosesLikeTheCloseButton) {
  start();
  w<QAction>("mnuExit")->trigger();
  EXPECT_TRUE(form->closed());
  EXPECT_TRUE(std::filesystem::exists(folder + "/resume.velk"));
}

}  // namespace
}  // namespace velk::testing
