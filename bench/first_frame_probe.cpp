// Preloaded (LD_PRELOAD) by bench/window_start into a Qt Widgets program: watches the paints
// of its main window and, once the window has been quiet for a while after them (or the
// program quits), writes to the file that VELK_PROBE_OUT names one line: when the first of
// those paints was done (the window shown), when the last one was done (its first frame
// settled; velk draws its scene at the first frame of its frame loop, a little after the
// window shows), both in nanoseconds since the epoch, and the process's VmRSS then (kB);
// and ends the process at once, so that a window leaves no resume file behind.
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Quiet after the last paint before the window counts as settled, milliseconds.
constexpr int kQuietMs = 300;

long long WallNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long VmRssKb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kb;
}

class FirstFrame : public QObject {
 public:
  FirstFrame() {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &FirstFrame::report);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
      if (!painted_) return;
      if (drawn_ == 0) drawn_ = WallNs();
      if (shown_ == 0) shown_ = drawn_;
      report();
    });
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->isWidgetType() &&
        qobject_cast<QMainWindow*>(static_cast<QWidget*>(object)->window())) {
      painted_ = true;
      drawn_ = 0;
      // Runs once the paint, and the rest of the window's frame, is done.
      QMetaObject::invokeMethod(
          this,
          [this] {
            drawn_ = WallNs();
            if (shown_ == 0) shown_ = drawn_;
            quiet_.start();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void report() {
    const long rss = VmRssKb();
    if (const char* name = std::getenv("VELK_PROBE_OUT")) {
      if (FILE* out = std::fopen(name, "w")) {
        std::fprintf(out, "%lld %lld %ld\n", shown_, drawn_, rss);
        std::fclose(out);
      }
    }
    std::_Exit(0);
  }

  QTimer quiet_;
  bool painted_ = false;
  long long shown_ = 0;  // when the first paint was done
  long long drawn_ = 0;  // when the last paint so far was done
};

void Install() { qApp->installEventFilter(new FirstFrame); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
