// One QApplication for all window tests, on the offscreen platform, with the user's
// settings (the recent files) in a scratch folder, never the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct QtEnvironment : ::testing::Environment {
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velk_ui_tests";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    settings = new QTemporaryDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings->path());
  }
  void TearDown() override {
    delete settings;
    delete app;
  }
  QApplication* app = nullptr;
  QTemporaryDir* settings = nullptr;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
