// velk: the main window and its frame loop. "velk FILE" opens FILE at start-up instead of
// the resume file; --help and --version print and end, and bad use ends with status 2,
// all before the window system is reached.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "files/paths.h"
#include "ui/form1.h"
#include "ui/help_windows.h"

namespace {

// What the command line asks for: the window (with the file to open, if any), or an exit
// with that status after the text on standard output (0) or standard error (2).
struct CommandLine {
  std::optional<int> exitCode = {};
  QString text = {};
  std::string startFile = {};
};

// Qt's own options, read by QApplication (see QGuiApplication and QApplication): accepted
// here and left to it. Those with a value take the next argument.
const char* const kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
const char* const kQtFlagOptions[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

// An option as it was typed ("-bogus", "--bogus"), without its value.
QString asTyped(const QStringList& args, const QString& name) {
  for (const QString& arg : args.mid(1)) {
    const QString option = arg.section(QLatin1Char('='), 0, 0);
    QString bare = option;
    while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
    if (option.startsWith(QLatin1Char('-')) && bare == name) return option;
  }
  return "--" + name;
}

// The Usage line names the program as "velk", however it was started.
QString helpText(const QCommandLineParser& parser) {
  QString text = parser.helpText();
  const qsizetype end = text.indexOf(QLatin1String(" [options]"));
  if (text.startsWith(QLatin1String("Usage: ")) && end > 0)
    text.replace(7, end - 7, QStringLiteral("velk"));
  return text;
}

CommandLine ReadCommandLine(const QStringList& args) {
  QCommandLineParser parser;
  // "-platform xcb" as Qt writes its options: one dash, a long name.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("Velk: build two-dimensional soft-bodied bots and watch them move."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  for (const char* name : kQtValueOptions) {
    QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    qt.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qt);
  }
  for (const char* name : kQtFlagOptions) {
    QCommandLineOption qt(QString::fromLatin1(name));
    qt.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qt);
  }
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("The scene to open at start-up instead of the last one (the resume file)."),
      QStringLiteral("[FILE]"));

  const auto badUse = [](const QString& what) {
    return CommandLine{.exitCode = 2, .text = "velk: " + what + " (try --help)\n"};
  };
  if (!parser.parse(args)) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) {
      // Qt's sentence as a clause: "missing value after '-platform'".
      QString error = parser.errorText();
      if (error.endsWith(QLatin1Char('.'))) error.chop(1);
      if (!error.isEmpty()) error[0] = error[0].toLower();
      return badUse(error);
    }
    return badUse("unknown option '" + asTyped(args, unknown.constFirst()) + "'");
  }
  if (parser.isSet(help)) return {.exitCode = 0, .text = helpText(parser)};
  if (parser.isSet(version))
    return {.exitCode = 0, .text = QStringLiteral("velk %1\n").arg(velk::VelkVersion())};
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return badUse("more than one file ('" + files.join("', '") + "')");
  return {.startFile = files.isEmpty() ? std::string() : files.constFirst().toStdString()};
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = ReadCommandLine(args);
  if (command.exitCode) {
    std::fputs(command.text.toLocal8Bit().constData(), *command.exitCode == 0 ? stdout : stderr);
    return *command.exitCode;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("velk");
  QApplication::setDesktopFileName("velk");

  velk::Form1Paths paths;
  const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
  paths.dialogFolder = velk::DialogFolder(programFolder);
  paths.presetsFolder = velk::PresetsFolder(programFolder);
  paths.resumeFile =
      (std::filesystem::path(velk::ResumeFolder(programFolder)) / velk::kResumeFileName).string();
  paths.startFile = command.startFile;

  velk::Form1 window(paths);
  window.runLoop();
  // 1 when the scene could not be saved at close (the user chose to discard it).
  return window.exitCode();
}
