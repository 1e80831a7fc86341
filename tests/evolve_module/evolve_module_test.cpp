// The Evolve dialog as the window program has it: in the module libvelk_evolve_dialog.so,
// loaded when the dialog is first opened. Until then nothing of the optimiser (pagmo2, TBB,
// boost) or of the chart (Qt Charts and its OpenGL widgets) is mapped into the process;
// a module that is missing, is no library or lacks the entry is said in a box with the
// loader's reason, and the window goes on working. This program links the window as velk
// does (its libraries whole, their symbols exported) and never the dialog's code.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/evolve_dialog_loader.h"

namespace velk::testing {
namespace {

// The libraries that only the dialog needs, as their file names begin.
const char* const kDialogLibraries[] = {"libpagmo",     "libtbb",       "libboost_",
                                        "libQt6Charts", "libQt6OpenGL", "libvelk_evolve_dialog"};

std::string Maps() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str();
}

// Those of them that this process has mapped, by /proc/self/maps.
std::vector<std::string> MappedDialogLibraries() {
  const std::string maps = Maps();
  std::vector<std::string> mapped;
  for (const char* name : kDialogLibraries)
    if (maps.find(std::string("/") + name) != std::string::npos) mapped.emplace_back(name);
  return mapped;
}

// The path of the first mapped file whose path holds part; empty when none.
std::string MappedFile(const std::string& part) {
  std::istringstream lines(Maps());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(part, slash) != std::string::npos)
      return line.substr(slash);
  }
  return {};
}

class EvolveModuleTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
    // The Walker, a bot that moves in Simulate mode.
    choosePreset("Walker.velk");
  }
  void TearDown() override {
    qunsetenv(kEvolveDialogModuleVariable);
    FormTest::TearDown();
  }
  QDialog* evolveDialog() const {
    return form->findChild<QDialog*>("EvolveDialog", Qt::FindDirectChildrenOnly);
  }
  // The mean X of the scene's live vertices.
  double meanX() const {
    double sum = 0;
    int n = 0;
    for (const Vertex& v : form->scene().doc.Vertices)
      if (v.InUse == kTrue) sum += v.X, ++n;
    return n ? sum / n : 0;
  }
};

// Runs first (in this file's order), while no module is loaded: a failed load leaves
// nothing loaded.
TEST_F(EvolveModuleTest, AModuleThatCannotBeLoadedIsSaidInABoxAndTheWindowGoesOn) {
  const std::string notLibrary = path("libvelk_evolve_dialog.so");
  {
    std::ofstream out(notLibrary);
    out << "not a library\n";
  }
  // A library that is no module of Velk, zlib as the window has it mapped: it loads, but
  // has no entry.
  const std::string otherLibrary = MappedFile("/libz.so");
  ASSERT_NE(otherLibrary, "");
  struct Case {
    std::string file;
    std::string reason;  // part of the loader's reason
  };
  const Case cases[] = {
      {path("nowhere/libvelk_evolve_dialog.so"), "No such file or directory"},
      {notLibrary, notLibrary},
      {otherLibrary, "velk_show_evolve_dialog"},
  };
  std::size_t boxes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    qputenv(kEvolveDialogModuleVariable, QByteArray::fromStdString(c.file));
    EXPECT_EQ(EvolveDialogModuleFiles(), QStringList{QString::fromStdString(c.file)});
    w<QAction>("mnuEvolve")->trigger();
    ASSERT_EQ(dialogs.errors.size(), ++boxes);
    const std::string& message = dialogs.errors.back();
    EXPECT_NE(message.find("The Evolve dialog cannot open: the optimiser part of Velk "
                           "(libvelk_evolve_dialog.so) could not be loaded."),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(c.file), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(evolveDialog(), nullptr);
    EXPECT_TRUE(w<QAction>("mnuEvolve")->isEnabled());
    EXPECT_EQ(MappedDialogLibraries(), std::vector<std::string>{});
  }
  // The window goes on: the bot walks in Simulate mode.
  const double before = meanX();
  w<QAction>("mnuSimulate")->trigger();
  for (int i = 0; i < 200; ++i) frame();
  EXPECT_EQ(form->scene().doc.EditMode, SimulateMode);
  EXPECT_NE(meanX(), before);
}

TEST_F(EvolveModuleTest, TheOptimiserAndTheChartAreMappedOnlyOnceTheDialogOpens) {
  ASSERT_EQ(EvolveDialogModuleFiles().front().toStdString(),
            std::string(VELK_BIN_DIR) + "/libvelk_evolve_dialog.so");
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(MappedDialogLibraries(), std::vector<std::string>{});

  w<QAction>("mnuEvolve")->trigger();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{});
  QDialog* d = evolveDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowTitle(), "Evolve");
  EXPECT_EQ(MappedDialogLibraries(),
            (std::vector<std::string>{"libpagmo", "libtbb", "libboost_", "libQt6Charts",
                                      "libQt6OpenGL", "libvelk_evolve_dialog"}));
  w<QAction>("mnuEvolve")->trigger();  // the same dialog, brought to the front
  EXPECT_EQ(form->findChildren<QDialog*>("EvolveDialog").size(), 1);

  // The module's search runs with the window's code: one generation, then Apply.
  d->findChild<QSpinBox*>("evolveSteps")->setValue(100);
  d->findChild<QSpinBox*>("evolveBudget")->setValue(64);
  QPushButton* startButton = d->findChild<QPushButton*>("evolveStart");
  startButton->click();
  QElapsedTimer waited;
  waited.start();
  while (!startButton->isEnabled() && waited.elapsed() < 60000) {
    frame();
    QTest::qWait(10);
  }
  const QString status = d->findChild<QLabel*>("evolveStatus")->text();
  EXPECT_TRUE(status.startsWith("Done: 64 of 64 trials")) << status.toStdString();
  d->findChild<QPushButton*>("evolveApply")->click();
  EXPECT_EQ(w<QAction>("mnuUndo")->text(), "&Undo Evolve");

  // And its search of the body: one generation of bodies, then Apply puts the best there.
  QComboBox* search = d->findChild<QComboBox*>("evolveSearch");
  ASSERT_NE(search, nullptr);
  search->setCurrentIndex(search->findText("Body and muscles"));
  d->findChild<QSpinBox*>("evolveInnerBudget")->setValue(16);
  d->findChild<QSpinBox*>("evolveBudget")->setValue(64 * 16);
  const QString before = QString::fromStdString(SceneText(form->scene().doc));
  startButton->click();
  waited.restart();
  while (!startButton->isEnabled() && waited.elapsed() < 60000) {
    frame();
    QTest::qWait(10);
  }
  const QString bodies = d->findChild<QLabel*>("evolveStatus")->text();
  EXPECT_TRUE(bodies.startsWith("Done: 1 of 1 generations")) << bodies.toStdString();
  d->findChild<QPushButton*>("evolveApply")->click();
  EXPECT_EQ(w<QAction>("mnuUndo")->text(), "&Undo Evolve");
  EXPECT_NE(QString::fromStdString(SceneText(form->scene().doc)), before);
}

}  // namespace
}  // namespace velk::testing
