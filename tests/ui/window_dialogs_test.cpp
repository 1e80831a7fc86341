// The window's real file boxes: the picture and recording boxes add their filter's suffix to
// a typed name without one, the scene boxes keep the name as typed; each box opens in the
// folder it is given with the proposed name filled in.
#include "ui/window_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "form_fixture.h"

namespace velk::testing {
namespace {

constexpr const char* kPng = "PNG Images (*.png);;All Files (*)";
constexpr const char* kGif = "GIF Animations (*.gif);;All Files (*)";

TEST(WindowDialogs, TheSuffixOfAFilterIsItsFirstPatterns) {
  EXPECT_EQ(FilterSuffix(kPng), "png");
  EXPECT_EQ(FilterSuffix(kGif), "gif");
  EXPECT_EQ(FilterSuffix("Velk Files (*.velk);;All Files (*)"), "velk");
  EXPECT_EQ(FilterSuffix("All Files (*)"), "");
}

TEST(WindowDialogs, ANameWithoutASuffixGetsTheDefaultOne) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"/home/user/walk", "/home/user/walk.png"},
      {"/home/user/walk.png", "/home/user/walk.png"},
      {"/home/user/walk.gif", "/home/user/walk.gif"},  // another suffix stays
      {"/home/user/walk.v2", "/home/user/walk.v2"},    // any dot counts as a suffix
      {"/home/user.d/walk", "/home/user.d/walk.png"},  // a dot in a folder does not
      {"/home/user/.walk", "/home/user/.walk"},        // nor does a hidden file lose its own
      {"walk", "walk.png"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(WithDefaultSuffix(c.typed, "png").toStdString(), c.expected);
  }
  EXPECT_EQ(WithDefaultSuffix("/home/user/walk", "").toStdString(), "/home/user/walk");
}

// Opens a box through the window's dialogs and, once it shows, types name into it and
// accepts it; returns what the box returned and what it showed.
struct Answered {
  std::string result, folder, proposed;
  QString defaultSuffix;
};
Answered answer(const std::function<std::string(WindowDialogs&)>& open, const QString& name) {
  QWidget parent;
  WindowDialogs boxes(&parent);
  Answered out;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no file box showed";
      return;
    }
    out.folder = box->directory().absolutePath().toStdString();
    if (auto* field = box->findChild<QLineEdit*>("fileNameEdit"))
      out.proposed = field->text().toStdString();
    out.defaultSuffix = box->defaultSuffix();
    box->selectFile(name);
    static_cast<QDialog*>(box)->accept();  // as the box's own button does
  });
  out.result = open(boxes);
  return out;
}

TEST(WindowDialogs, PictureBoxesAddTheirSuffixAndSceneBoxesKeepTheName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  const FileBoxStart start{folder, "proposed.png"};
  const Answered picture = answer(
      [&](WindowDialogs& b) { return b.savePictureName(start, "Export Picture", kPng); }, "walk");
  EXPECT_EQ(picture.folder, folder);
  EXPECT_EQ(picture.proposed, "proposed.png");
  EXPECT_EQ(picture.defaultSuffix, "png");
  EXPECT_EQ(picture.result, folder + "/walk.png");

  const Answered film = answer(
      [&](WindowDialogs& b) {
        return b.savePictureName({folder, ""}, "Record Run", kGif);
      },
      "walk");
  EXPECT_EQ(film.result, folder + "/walk.gif");

  const Answered scene = answer(
      [&](WindowDialogs& b) {
        return b.saveFileName({folder, "mine.velk"}, "Save to Bot File");
      },
      "walk");
  EXPECT_EQ(scene.folder, folder);
  EXPECT_EQ(scene.proposed, "mine.velk");
  EXPECT_EQ(scene.result, folder + "/walk");  // exactly as typed
}

}  // namespace
}  // namespace velk::testing
