// Saving onto what is not a plain file: a dangling link, a pipe, a read-only file, and the
// temporaries that saves killed mid-way leave behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "files/scene_writer.h"
#include "without_permission_override.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

class SaveTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk_save_targets_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_.settings.Wind = 3;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  Document doc_;
};

TEST_F(SaveTargetTest, ADanglingLinkGetsItsFileAndStaysALink) {
  const fs::path link = dir_ / "link.velk";
  fs::create_symlink("made.velk", link);
  ASSERT_TRUE(File_Save(doc_, link.string()));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(dir_ / "made.velk"), SceneText(doc_));
  // A chain of links too.
  fs::create_symlink("link.velk", dir_ / "outer.velk");
  doc_.settings.Wind = 4;
  ASSERT_TRUE(File_Save(doc_, (dir_ / "outer.velk").string()));
  EXPECT_TRUE(fs::is_symlink(dir_ / "outer.velk"));
  EXPECT_EQ(contents(dir_ / "made.velk"), SceneText(doc_));
}

TEST_F(SaveTargetTest, APipeIsWrittenDirectlyAndOneWithoutReaderFails) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Without a reader: an error, and the pipe is still there.
  std::string error;
  EXPECT_FALSE(File_Save(doc_, fifo.string(), &error));
  EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_fifo(fifo));
  // With a reader: the reader gets the text, and the pipe stays a pipe.
  std::string got;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    got = s.str();
  });
  bool saved = false;
  for (int attempt = 0; attempt < 200 && !saved; ++attempt) {
    saved = File_Save(doc_, fifo.string());
    if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reader.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(got, SceneText(doc_));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SaveTargetTest, AReadOnlyFileIsRefusedAndKept) {
  const fs::path file = dir_ / "locked.velk";
  std::ofstream(file) << "old";
  fs::permissions(file, fs::perms::owner_read);
  testing::WithoutPermissionOverride asUser;
  if (!asUser.active() && ::geteuid() == 0) GTEST_SKIP() << "cannot give up root's override";
  std::string error;
  EXPECT_FALSE(File_Save(doc_, file.string(), &error));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(contents(file), "old");
}

TEST_F(SaveTargetTest, TemporariesOfEndedSavesAreRemoved) {
  // A process that has ended: its id names no process (until the system reuses it).
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = ".scene.velk.tmp-" + std::to_string(child) + "-77-0";
  const std::string live = ".scene.velk.tmp-" + std::to_string(::getppid()) + "-77-1";
  const std::string other = ".notes.tmp-x";
  for (const std::string& n : {dead, live, other}) std::ofstream(dir_ / n) << "half";
  ASSERT_TRUE(File_Save(doc_, (dir_ / "scene.velk").string()));
  EXPECT_FALSE(fs::exists(dir_ / dead));
  EXPECT_TRUE(fs::exists(dir_ / live));   // its process still runs: maybe mid-save
  EXPECT_TRUE(fs::exists(dir_ / other));  // not one of ours
  EXPECT_EQ(contents(dir_ / "scene.velk"), SceneText(doc_));
}

}  // namespace
}  // namespace velk
