// The Help menu and its windows over the main window: Keyboard Shortcuts (made from the
// window's menu entries and the scene keys' table), Getting Started (the README's
// "Building a bot", built into the program) and About Velk. Each window is made when
// first chosen, kept, and does not block the main window.
#pragma once

#include <QList>
#include <QString>

class QDialog;
class QMainWindow;
class QMessageBox;

namespace velk {

// The project's version, "0.1".
const char* VelkVersion();

// One line of the shortcuts list.
struct ShortcutRow {
  QString group;    // the menu ("File"), or "Scene view"
  QString command;  // the entry's caption without its mnemonic; what a scene key does
  QString keys;     // "Ctrl+Shift+Z, Ctrl+Y"
};
// Every entry of the window's menus that has a shortcut, in the order of the menu bar (and
// any other action of the window with one), then every row of the scene keys' table.
QList<ShortcutRow> ShortcutRows(const QMainWindow* window);

// The Getting Started page, Markdown: the README's section "Building a bot".
QString GettingStartedText();
// What About Velk says: the version, the copyright and licence, and the Qt version.
QString AboutText();

class HelpWindows {
 public:
  // Adds the Help menu (mnuHelp) to the window's menu bar, after the menus it holds.
  explicit HelpWindows(QMainWindow* window);
  HelpWindows(const HelpWindows&) = delete;
  HelpWindows& operator=(const HelpWindows&) = delete;

  void showShortcuts();       // dlgShortcuts, its list lstShortcuts
  void showGettingStarted();  // dlgGettingStarted, its page txtGettingStarted
  void showAbout();           // dlgAbout

 private:
  QMainWindow* window_;
  QDialog* shortcuts_ = nullptr;
  QDialog* gettingStarted_ = nullptr;
  QMessageBox* about_ = nullptr;
};

}  // namespace velk
