// velk: the main window and its frame loop. "velk FILE" opens FILE at start-up
// instead of the resume file.
#include <QApplication>
#include <filesystem>

#include "files/paths.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("velk");
  QApplication::setDesktopFileName("velk");

  velk::Form1Paths paths;
  const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
  paths.dialogFolder = velk::DialogFolder(programFolder);
  paths.presetsFolder = velk::PresetsFolder(programFolder);
  paths.resumeFile =
      (std::filesystem::path(velk::ResumeFolder(programFolder)) / velk::kResumeFileName).string();
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1) paths.startFile = args.at(1).toStdString();

  velk::Form1 window(paths);
  window.runLoop();
  // 1 when the scene could not be saved at close (the user chose to discard it).
  return window.exitCode();
}
