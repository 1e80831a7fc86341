// Where the window keeps its resume file and where its file dialogs start: beside the
// program in a build tree (told by the marker the build writes there), in the per-user
// state folder and the home folder for an installed program, whether or not its folder
// can be written.
#include "files/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace velk {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, BuildTreeOrInstalled) {
  const fs::path root = fs::temp_directory_path() / ("velk_paths_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path build = root / "build" / "bin", installed = root / "usr" / "bin";
  const fs::path home = root / "home", state = root / "state";
  fs::create_directories(build);
  fs::create_directories(installed);  // writable, as /usr/bin is to root
  fs::create_directories(home);
  std::ofstream(build / kBuildTreeMarker) << "marker\n";
  const ScopedEnv homeEnv("HOME", home.string());

  struct Case {
    const char* name;
    fs::path program;
    std::optional<std::string> xdgState;
    fs::path resume, dialogs;
  };
  const Case cases[] = {
      {"a build tree", build, state.string(), build, build},
      {"installed, XDG_STATE_HOME set", installed, state.string(), state / "velk", home},
      {"installed, XDG_STATE_HOME unset", installed, std::nullopt,
       home / ".local" / "state" / "velk", home},
      {"installed, XDG_STATE_HOME relative (ignored)", installed, std::string("rel"),
       home / ".local" / "state" / "velk", home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnv stateEnv("XDG_STATE_HOME", c.xdgState);
    EXPECT_EQ(InBuildTree(c.program.string()), c.program == build);
    EXPECT_EQ(fs::path(ResumeFolder(c.program.string())), c.resume);
    EXPECT_TRUE(fs::is_directory(c.resume));  // created when missing
    EXPECT_EQ(fs::path(DialogFolder(c.program.string())), c.dialogs);
  }
  // Nothing was written beside the installed program.
  EXPECT_TRUE(fs::is_empty(installed));
  fs::remove_all(root);
}

}  // namespace
}  // namespace velk
