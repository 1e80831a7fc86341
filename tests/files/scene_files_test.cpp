// The scene's current file and where each file box opens: the current file or the box's
// last file, in that file's folder with its name proposed; a preset proposed by name only
// when saving; the default folder when there is nothing to propose.
#include "files/scene_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velk {
namespace {

// Checks which folder and name SceneFiles proposes for a file box, and what it tells its
// listeners. Two kinds of memory feed the answer: setCurrent sets the scene's current file, chosen
// sets the last file of one box. Open and Save look at both, while Picture and Recording go by
// their own last file alone. The table test builds a new SceneFiles for a case, runs the case's
// calls in order, then asks start() once.
constexpr const char* kHome = "/home/user";
constexpr const char* kPresets = "/usr/share/velk/presets";

TEST(SceneFiles, EachBoxOpensAtTheFileItProposes) {
  struct Case {
    const char* name;
    // Left empty when nothing happens first; calling an empty std::function throws, hence the test
    // before the call.
    std::function<void(SceneFiles&)> before;
    FileBox box;
    FileBoxStart expected;
  };
  // Makes the setup step for a case. The inner lambda copies the pointer, since path itself is
  // gone once this one returns; the text it points to is a literal and stays.
  const auto current = [](const char* path) {
    return [path](SceneFiles& f) { f.setCurrent(path); };
  };
  const Case cases[] = {
      {"Open, nothing yet", {}, FileBox::Open, {kHome, ""}},
      {"Save, nothing yet", {}, FileBox::Save, {kHome, ""}},
      {"Picture, nothing yet", {}, FileBox::Picture, {kHome, ""}},
      {"Recording, nothing yet", {}, FileBox::Recording, {kHome, ""}},
      {"Open, a current file",
       current("/bots/walker.velk"),
       FileBox::Open,
       {"/bots", "walker.velk"}},
      {"Save, a current file",
       current("/bots/walker.velk"),
       FileBox::Save,
       {"/bots", "walker.velk"}},
      {"Picture, a current file: not proposed",
       current("/bots/walker.velk"),
       FileBox::Picture,
       {kHome, ""}},
      {"Open, a preset: in the presets folder",
       current("/usr/share/velk/presets/Walker.velk"),
       FileBox::Open,
       {kPresets, "Walker.velk"}},
      {"Save, a preset: its name in the default folder",
       current("/usr/share/velk/presets/Walker.velk"),
       FileBox::Save,
       {kHome, "Walker.velk"}},
      {"Save, a preset: its name where the last save went",
       [](SceneFiles& f) {
         // Folder and name come from different places here: the folder from the last save, the
         // name from the preset.
         f.chosen(FileBox::Save, "/mine/old.velk");
         f.setCurrent("/usr/share/velk/presets/Walker.velk");
       },
       FileBox::Save,
       {"/mine", "Walker.velk"}},
      {"Open, after New: the last file opened",
       [](SceneFiles& f) {
         // The save comes later and was the current file, yet Open must go back to its own last
         // file once the current file is cleared.
         f.chosen(FileBox::Open, "/opened/a.velk");
         f.chosen(FileBox::Save, "/saved/b.velk");
         f.setCurrent("/saved/b.velk");
         f.setCurrent("");
       },
       FileBox::Open,
       {"/opened", "a.velk"}},
      {"Save, after New: the folder of the last save, no name",
       [](SceneFiles& f) {
         // The folder is kept but the name is not, so a new scene is not proposed over b.velk.
         f.chosen(FileBox::Save, "/saved/b.velk");
         f.setCurrent("/saved/b.velk");
         f.setCurrent("");
       },
       FileBox::Save,
       {"/saved", ""}},
      {"Picture: the last picture",
       [](SceneFiles& f) {
         // The recording is chosen last to show that it leaves the picture's memory alone.
         f.chosen(FileBox::Picture, "/pictures/walk.png");
         f.chosen(FileBox::Recording, "/films/walk.gif");
       },
       FileBox::Picture,
       {"/pictures", "walk.png"}},
      {"Recording: the last recording",
       [](SceneFiles& f) {
         f.chosen(FileBox::Picture, "/pictures/walk.png");
         f.chosen(FileBox::Recording, "/films/walk.gif");
       },
       FileBox::Recording,
       {"/films", "walk.gif"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A SceneFiles shared between cases would carry one case's files into the next.
    SceneFiles files(kHome, kPresets);
    if (c.before) c.before(files);
    const FileBoxStart start = files.start(c.box);
    EXPECT_EQ(start.folder, c.expected.folder);
    EXPECT_EQ(start.name, c.expected.name);
  }
}

TEST(SceneFiles, TheCurrentFileIsAbsoluteAndTold) {
  SceneFiles files(kHome, kPresets);
  std::vector<std::string> told;
  files.addListener([&](const std::string& path) { told.push_back(path); });
  EXPECT_EQ(files.current(), "");
  // The path is made absolute from the working folder, and bots/.. cancels out.
  files.setCurrent("bots/../walker.velk");
  const std::string expected = (std::filesystem::current_path() / "walker.velk").string();
  EXPECT_EQ(files.current(), expected);
  files.setCurrent("");
  EXPECT_EQ(files.current(), "");
  // One call for each setCurrent, clearing included, and none for adding the listener.
  EXPECT_EQ(told, (std::vector<std::string>{expected, ""}));
  // A file chosen in a box is not the current file.
  files.chosen(FileBox::Open, "/other/a.velk");
  EXPECT_EQ(files.current(), "");
  EXPECT_EQ(told.size(), 2u);
}

}  // namespace
}  // namespace velk
