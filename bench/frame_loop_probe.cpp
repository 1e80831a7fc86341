// Runs the real window and frame loop for a while and reports the CPU it used and the
// frame period. Driven by bench/frame_loop under Xvfb; not a test.
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/modes.h"
#include "files/scene_reader.h"
#include "ui/form1.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The window with a stopwatch on the start of each frame's work.
class ProbedForm : public velk::Form1 {
 public:
  using Form1::Form1;
  std::vector<double> starts;
  void cycleMisc() override {
    starts.push_back(nowSeconds());
    Form1::cycleMisc();
  }
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::string scene, mode = "construct";
  bool fullScreen = false, follow = false;
  std::string record;  // --record OUT.gif: Record Run during the measurement
  double seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--scene")) scene = argv[i + 1];
    if (!std::strcmp(argv[i], "--mode")) mode = argv[i + 1];
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--full-screen")) fullScreen = !std::strcmp(argv[i + 1], "on");
    if (!std::strcmp(argv[i], "--record")) record = argv[i + 1];
    if (!std::strcmp(argv[i], "--follow")) follow = !std::strcmp(argv[i + 1], "on");
  }
  // The start file would join the user's recent files: the settings go to a scratch folder.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  velk::Form1Paths paths;
  paths.dialogFolder = QCoreApplication::applicationDirPath().toStdString();
  paths.startFile = scene;  // no resume file: nothing is written at the end
  ProbedForm form(paths);
  form.startup();
  if (mode == "simulate") velk::EnterSimulateMode(form.scene(), form);
  if (fullScreen) form.findChild<QAction*>("fs")->trigger();
  if (follow) form.findChild<QAction*>("mnuFollowBot")->setChecked(true);
  // The file box of Record Run answered with the path given, and nothing else asked.
  struct Answer : velk::FileDialogs {
    std::string path;
    bool confirmDestroy() override { return false; }
    std::string openFileName(const velk::FileBoxStart&, std::string_view) override { return {}; }
    std::string saveFileName(const velk::FileBoxStart&, std::string_view) override { return {}; }
    std::string savePictureName(const velk::FileBoxStart&, std::string_view,
                                std::string_view) override {
      return path;
    }
    void reportError(std::string_view, std::string_view m) override {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    }
    void notify(std::string_view t, std::string_view m) override { reportError(t, m); }
    CloseChoice saveFailedAtClose(std::string_view) override { return CloseChoice::Discard; }
  } answer;
  answer.path = record;
  if (!record.empty()) {
    form.setDialogs(&answer);
    QTimer::singleShot(500, [&] { form.findChild<QAction*>("mnuRecordRun")->trigger(); });
  }
  // Let the window settle before measuring.
  const double warmup = 1.0;
  double cpu0 = 0, t0 = 0;
  QTimer::singleShot(static_cast<int>(warmup * 1000), [&] {
    cpu0 = cpuSeconds();
    t0 = nowSeconds();
    form.starts.clear();
  });
  QTimer::singleShot(static_cast<int>((warmup + seconds) * 1000), [&] { form.close(); });
  velk::FrameLoop loop(form.scene(), form, velk::kSimulateDelay);
  loop.run();
  const double cpu = cpuSeconds() - cpu0, wall = nowSeconds() - t0;
  std::vector<double> periods;
  for (size_t i = 1; i < form.starts.size(); ++i)
    periods.push_back((form.starts[i] - form.starts[i - 1]) * 1000);
  if (periods.empty()) {
    std::fprintf(stderr, "no frames measured\n");
    return 1;
  }
  std::printf(
      "%s%s%s%s, view %dx%d: %zu frames in %.1f s; CPU %.1f%% of one core; frame period median "
      "%.2f ms, p95 %.2f ms\n",
      mode.c_str(), fullScreen ? " (full screen)" : "", follow ? " (follow bot)" : "",
      record.empty() ? "" : " (recording)", form.scene().view.ViewWidth,
      form.scene().view.ViewHeight, periods.size() + 1, wall, 100 * cpu / wall,
      percentile(periods, 0.5), percentile(periods, 0.95));
  return 0;
}
