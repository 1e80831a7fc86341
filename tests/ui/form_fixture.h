// A main window on the offscreen platform with scratch folders and answerable boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtWidgets>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "files/file_commands.h"
#include "files/globals.h"
#include "ui/form1.h"

namespace velk::testing {

// Answers the message and file boxes from queues; records what was asked.
struct ScriptedDialogs : FileDialogs {
  std::deque<bool> confirmAnswers;
  std::deque<std::string> fileAnswers;
  int confirmsAsked = 0;
  // Per file box asked: its title, the folder it opened in and the name it proposed.
  std::vector<std::string> titles, folders, names, errors, notices, closeFailures;
  std::deque<CloseChoice> closeAnswers;

  bool confirmDestroy() override {
    ++confirmsAsked;
    if (confirmAnswers.empty()) ADD_FAILURE() << "unexpected confirmation box";
    bool a = confirmAnswers.empty() ? false : confirmAnswers.front();
    if (!confirmAnswers.empty()) confirmAnswers.pop_front();
    return a;
  }
  std::string next(const FileBoxStart& start, std::string_view title) {
    titles.emplace_back(title);
    folders.push_back(start.folder);
    names.push_back(start.name);
    if (fileAnswers.empty()) return {};
    std::string a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
  }
  std::string openFileName(const FileBoxStart& s, std::string_view t) override {
    return next(s, t);
  }
  std::string saveFileName(const FileBoxStart& s, std::string_view t) override {
    return next(s, t);
  }
  std::string savePictureName(const FileBoxStart& s, std::string_view t,
                              std::string_view) override {
    return next(s, t);
  }
  void reportError(std::string_view, std::string_view message) override {
    errors.emplace_back(message);
  }
  void notify(std::string_view, std::string_view message) override {
    notices.emplace_back(message);
  }
  CloseChoice saveFailedAtClose(std::string_view message) override {
    closeFailures.emplace_back(message);
    if (closeAnswers.empty()) ADD_FAILURE() << "unexpected box at close: " << message;
    const CloseChoice a = closeAnswers.empty() ? CloseChoice::Discard : closeAnswers.front();
    if (!closeAnswers.empty()) closeAnswers.pop_front();
    return a;
  }
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path().toStdString();
    // Each test's settings (the recent files) start empty in its own scratch folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
    Form1Paths paths;
    paths.dialogFolder = folder;
    paths.presetsFolder = std::string(VELK_BIN_DIR) + "/presets";
    paths.resumeFile = folder + "/resume.velk";
    form = std::make_unique<Form1>(paths);
    form->setDialogs(&dialogs);
  }
  void TearDown() override {
    form->hide();
    form.reset();
  }
  // Start-up without the frame loop.
  void start() {
    form->startup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Menu shortcuts need the window to be the active one.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // The work of one frame without its waiting.
  void frame() {
    form->cycleMisc();
    if (form->scene().doc.EditMode == SimulateMode) form->cyclePhysics();
    form->cycleDisplay();
  }
  // Loads a preset from the panel's list ("Walker.velk") as a click would, then a frame.
  void choosePreset(const char* name) {
    auto* presets = form->findChild<QComboBox*>("Combo1");
    ASSERT_NE(presets, nullptr);
    const int index = presets->findText(name);
    ASSERT_GE(index, 0) << name;
    presets->setCurrentIndex(index);
    emit presets->activated(index);
    frame();
  }
  std::string path(const std::string& name) const { return folder + "/" + name; }
  // The mean X of the scene's live vertices, as Follow Bot centres it.
  double meanX() const {
    const Document& doc = form->scene().doc;
    double sum = 0;
    int live = 0;
    for (int i = 1; i <= MaxVertices; ++i)
      if (doc.Vertices[i].InUse == kTrue) {
        sum += doc.Vertices[i].X;
        ++live;
      }
    return sum / live;
  }
  // The window's widget, menu or menu entry of that object name. A missing one is a
  // fatal failure: the exception ends the test, and GoogleTest reports it.
  template <class T>
  T* w(const char* name) const {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
      ADD_FAILURE() << "the window has no " << T::staticMetaObject.className() << " named " << name;
      throw std::runtime_error(std::string("missing ") + name);
    }
    return found;
  }
  // The window's one child of that class, such as its settings dialog.
  template <class T>
  T* only() const {
    const QList<T*> all = form->findChildren<T*>();
    if (all.size() != 1) {
      ADD_FAILURE() << "the window has " << all.size() << " of " << T::staticMetaObject.className();
      throw std::runtime_error("not exactly one");
    }
    return all.front();
  }

  QTemporaryDir dir;
  std::string folder;
  ScriptedDialogs dialogs;
  std::unique_ptr<Form1> form;
};

}  // namespace velk::testing
