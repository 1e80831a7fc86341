// The reference of bench/window_start: about the least a Qt Widgets program does to show a
// window of velk's size: a QMainWindow whose central widget has the size of velk's client
// area, shown; it quits once its first paint is done.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace {

class Client : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);  // after this frame is drawn
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* client = new Client;
  client->setFixedSize(640, 473);  // velk's client area (ui/client_area.h)
  window.setCentralWidget(client);
  window.setWindowTitle("Minimal");
  window.show();
  return app.exec();
}
