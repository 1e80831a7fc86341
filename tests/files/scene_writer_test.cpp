// The scene writer: the exact bytes of a scene's text, and saving it without ever
// leaving a half-written file.
#include "files/scene_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "core/construct.h"
#include "without_permission_override.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The text of a default scene: one letter and value per setting, each closed by a semicolon, M
// holding the edit mode. Tests below expect it in front of the vertex and link records.
constexpr const char* kEmptyScene = "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;";

TEST(SceneText, EmptySceneIsTheEightSettingsRecords) {
  const Scene s;
  EXPECT_EQ(SceneText(s.doc), kEmptyScene);
  EXPECT_EQ(SceneText(s.doc).size(), 35u);
}

TEST(SceneText, TwoVerticesAndAnEditorLink) {
  Scene s;
  AddVertex(s, {.X = 100, .Y = 50});
  AddVertex(s, {.X = 160, .Y = 50});
  ASSERT_TRUE(AddLink(s, 1, 2));
  const std::string expected =
      "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX100|Y50|D1|H0|U0|C0|R0|P1|;"
      "VX160|Y50|D2|H0|U0|C0|R0|P1|;LA1|B2|L60|T0.9|S40|P0|N0|E0|M180|P1|;";
  // 35 characters of settings, two vertex records of 29 and a link record of 38: 35 + 58 + 38 =
  // 131. Checking the literal first tells a slip in the expected text from a fault in the writer.
  EXPECT_EQ(expected.size(), 131u);
  EXPECT_EQ(SceneText(s.doc), expected);
}

TEST(SceneText, WheelVertexRecord) {
  Scene s;
  // Two plain vertices take indices 1 and 2, so that the wheel is written as D3.
  AddVertex(s, {.X = 0, .Y = 0});
  AddVertex(s, {.X = 0, .Y = 0});
  AddVertex(s, {.X = 21.5f,
                .Y = 25,
                .MomentX = 1.25,
                .MomentY = -0.5,
                .MomentC = -4.5,
                .Radius = 25,
                .phase = 2});
  // The leading semicolon pins the start of the record to the end of the one before it.
  EXPECT_NE(SceneText(s.doc).find(";VX21.5|Y25|D3|H1.25|U-0.5|C-4.5|R25|P2|;"), std::string::npos)
      << SceneText(s.doc);
}

TEST(SceneText, SettingsModeAndEveryLinkFieldInOrder) {
  Scene s;
  // The values stand in member order, which is not the order of the text: the third, 0.5, comes
  // out under B and the fourth, 0.6, under F, and F is written first.
  s.doc.settings = {-0.14f, 0.02f, 0.5f, 0.6f, -3.0f, 0.75f, -2.5f};
  s.doc.EditMode = SimulateMode;
  AddVertex(s, {.X = 1, .Y = 2});
  AddVertex(s, {.X = 3, .Y = 4});
  // Each field has a value of its own, so two swapped fields would show. The letter P occurs twice
  // in a link record, told apart by position: first pushr (-2.25), last phase (3). The ends stay
  // as given, A2 then B1, not sorted.
  ASSERT_TRUE(AddLink2(s.doc, {.id1 = 2,
                               .id2 = 1,
                               .Leng = 12.5f,
                               .Tens = 1.25f,
                               .timing = 150,
                               .pspan = 33,
                               .stren = 4,
                               .pushr = -2.25f,
                               .lastlen = 7.5f,
                               .phase = 3}));
  EXPECT_EQ(SceneText(s.doc),
            "G-0.14;A0.02;F0.6;B0.5;W-3;T0.75;C-2.5;M1;"
            "VX1|Y2|D1|H0|U0|C0|R0|P1|;VX3|Y4|D2|H0|U0|C0|R0|P1|;"
            "LA2|B1|L12.5|T1.25|S33|P-2.25|N4|E7.5|M150|P3|;");
}

TEST(SceneText, DeletedSlotsLeaveGapsInTheSavedIndices) {
  Scene s;
  for (int i = 0; i < 3; ++i) AddVertex(s, {.X = 10.0f * i, .Y = 0});
  ASSERT_TRUE(AddLink(s, 1, 2));
  ASSERT_TRUE(AddLink(s, 2, 3));
  ASSERT_TRUE(AddLink(s, 1, 3));
  // Deleting vertex 2 takes links 1-2 and 2-3 with it. Vertex 3 keeps its index, so the remaining
  // link still names it as B3; renumbering it to 2 would break that reference.
  DeleteVertex(s.doc, 2);
  EXPECT_EQ(SceneText(s.doc), std::string(kEmptyScene) +
                                  "VX0|Y0|D1|H0|U0|C0|R0|P1|;VX20|Y0|D3|H0|U0|C0|R0|P1|;"
                                  "LA1|B3|L20|T0.9|S40|P0|N0|E0|M180|P1|;");
}

TEST(SceneText, ValuesThatCannotBeReadBackAreNeverWritten) {
  Scene s;
  const float inf = std::numeric_limits<float>::infinity();
  // NaN and infinity become 0, but the largest double is finite and must survive. To 15 digits it
  // would round up to 1.79769313486232E+308, which is beyond the range of a double, so the
  // expected text ends in 31 instead.
  AddVertex(s, {.X = std::nanf(""),
                .Y = -inf,
                .MomentX = std::numeric_limits<double>::quiet_NaN(),
                .MomentY = std::numeric_limits<double>::max(),
                .MomentC = -std::numeric_limits<double>::max()});
  // Negative zero is written as plain 0, without a sign, for floats and doubles alike.
  AddVertex(s, {.X = -0.0f, .Y = 1, .MomentX = -0.0});
  ASSERT_TRUE(AddLink2(
      s.doc, {.id1 = 1, .id2 = 2, .Leng = inf, .Tens = std::nanf(""), .pushr = -inf, .phase = 1}));
  s.doc.settings.Gravity = std::nanf("");
  const std::string text = SceneText(s.doc);
  EXPECT_EQ(text,
            "G0;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;"
            "VX0|Y0|D1|H0|U1.79769313486231E+308|C-1.79769313486231E+308|R0|P1|;"
            "VX0|Y1|D2|H0|U0|C0|R0|P1|;LA1|B2|L0|T0|S0|P0|N0|E0|M0|P1|;");
}

// Every value written as 0 for want of a finite number is counted, in live objects and
// the settings only, so that the programs and the window can say so.
TEST(SceneText, NonFiniteValuesAreCountedForTheNote) {
  Scene s;
  const float inf = std::numeric_limits<float>::infinity();
  AddVertex(s, {.X = std::nanf(""),
                .Y = -inf,
                .MomentX = std::numeric_limits<double>::quiet_NaN(),
                .MomentY = std::numeric_limits<double>::max()});
  AddVertex(s, {.X = 1, .Y = 1});
  ASSERT_TRUE(AddLink2(s.doc, {.id1 = 1, .id2 = 2, .Leng = inf, .Tens = std::nanf("")}));
  s.doc.settings.Gravity = std::nanf("");
  s.doc.Vertices[7].X = inf;  // a free slot is not written
  // Three from vertex 1 (X, Y, MomentX), two from the link (Leng, Tens) and one from Gravity make
  // 6. MomentY is huge but finite, so it does not count.
  EXPECT_EQ(NonFiniteValues(s.doc), 6);
  EXPECT_EQ(NonFiniteNote(6),
            "6 values that were not a finite number (infinite or NaN) were written as 0.");
  EXPECT_EQ(NonFiniteNote(1),
            "1 value that was not a finite number (infinite or NaN) was written as 0.");
  EXPECT_EQ(NonFiniteValues(Document{}), 0);
}

// A folder of its own for each test, removed afterwards.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("velk_save_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    AddVertex(scene_, {.X = 100, .Y = 50});
  }
  void TearDown() override {
    std::error_code ec;
    // A test may leave the folder read-only, also when it is skipped half-way, and its entries
    // could then not be removed. The error code overloads keep a failed cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void put(const fs::path& p, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
    // closed before the caller goes on.
    std::ofstream(p, std::ios::binary) << text;
  }
  int entries() const {
    // Counts direct entries whatever their names, hidden ones included, so a leftover temporary
    // file shows up without the test knowing what it is called.
    return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
  Scene scene_;
};

TEST_F(SaveTest, CreatesTheFileWithExactlyTheSceneText) {
  const fs::path target = dir_ / "new.velk";
  // A preset value shows that a successful save leaves the error string alone.
  std::string error = "untouched";
  ASSERT_TRUE(File_Save(scene_.doc, target.string(), &error));
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(contents(target), SceneText(scene_.doc));
  EXPECT_EQ(entries(), 1);  // no temporary file left beside it
}

TEST_F(SaveTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
  const fs::path target = dir_ / "old.velk";
  // Far longer than the 64 bytes of the new text, so old bytes left behind the new ones would be
  // noticed.
  put(target, std::string(5000, 'x'));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(File_Save(scene_.doc, target.string()));
  EXPECT_EQ(contents(target), SceneText(scene_.doc));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entries(), 1);
}

TEST_F(SaveTest, SavingThroughALinkReplacesTheFileItNames) {
  const fs::path real = dir_ / "real.velk";
  const fs::path link = dir_ / "link.velk";
  put(real, "old");
  fs::create_symlink(real, link);
  ASSERT_TRUE(File_Save(scene_.doc, link.string()));
  // Replacing the link itself would leave a regular file here and "old" in the real one.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(real), SceneText(scene_.doc));
  EXPECT_EQ(entries(), 2);
}

struct FailCase {
  const char* name;
  const char* target;  // relative to the test folder
  // The system's own error text, expected after the full path in the message.
  const char* reason;
};

TEST_F(SaveTest, FailsWithAClearMessageAndLeavesNothingBehind) {
  put(dir_ / "plain", "a file, not a folder");
  fs::create_directories(dir_ / "folder" / "inside");
  const FailCase cases[] = {
      {"missing folder", "nowhere/scene.velk", "No such file or directory"},
      {"folder is a file", "plain/scene.velk", "Not a directory"},
      {"target is a folder", "folder", "Is a directory"},
  };
  for (const auto& c : cases) {
    const std::string target = (dir_ / c.target).string();
    std::string error;
    EXPECT_FALSE(File_Save(scene_.doc, target, &error)) << c.name;
    EXPECT_EQ(error, "Cannot write " + target + ": " + c.reason) << c.name;
  }
  EXPECT_EQ(contents(dir_ / "plain"), "a file, not a folder");
  EXPECT_TRUE(fs::is_empty(dir_ / "folder" / "inside"));
  // Just "plain" and "folder": the missing folder was not created on the way.
  EXPECT_EQ(entries(), 2);
}

TEST_F(SaveTest, AFailedWriteKeepsThePreviousFileIntact) {
  const fs::path target = dir_ / "keep.velk";
  put(target, "previous");
  // A file size limit makes the write itself fail half-way, even for root, whom
  // permission bits do not stop.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write passes the limit; ignored, the write
  // fails with an error that File_Save can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The scene's text is 64 bytes, so it cannot fit in 16. Only the soft limit is lowered, which
  // lets the old one be put back without privileges.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool saved = File_Save(scene_.doc, target.string(), &error);
  // The limit holds for the whole process, so it is lifted before the checks, whose own output
  // might go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(error, "Cannot write " + target.string() + ": File too large");
  EXPECT_EQ(contents(target), "previous");
  EXPECT_EQ(entries(), 1);  // the temporary file is gone
}

TEST_F(SaveTest, AReadOnlyFolderKeepsThePreviousFile) {
  const fs::path target = dir_ / "keep.velk";
  put(target, "previous");
  // The folder can still be listed and entered, but nothing can be created or renamed in it. The
  // file's own permissions are unchanged, so the expected failure comes from the folder.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  {
    // Lives until the closing brace, so the capabilities are back before the remaining checks run.
    const testing::WithoutPermissionOverride asUser;
    if (!asUser.active()) GTEST_SKIP() << "cannot give up the permission override";
    EXPECT_FALSE(File_Save(scene_.doc, target.string(), &error));
  }
  EXPECT_EQ(error, "Cannot write " + target.string() + ": Permission denied");
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(contents(target), "previous");
  EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace velk
