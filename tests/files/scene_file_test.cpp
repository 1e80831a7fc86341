// Loading scene files from disk: missing and unreadable files, large files read in
// chunks, and round trips through File_Save and File_Read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/numtext.h"
#include "support/recording_controls.h"
#include "core/validate.h"
#include "core/construct.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "without_permission_override.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velk_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  ReadStatus read(const fs::path& p, std::string* error = nullptr) {
    const ReadStatus st = File_Read(s, c, p.string(), error);
    EXPECT_EQ(validateScene(s), "");
    return st;
  }

  fs::path dir_;
  Scene s;
  RecordingControls c;
};

TEST_F(FileTest, MissingFileLoadsNothingAndStillRunsTheSteps) {
  s.settings.MuscleSpeed = 4;
  s.settings.Wind = 3.5f;
  AddVertex(s, 1, 2, 0, 0, 0, 0);
  std::string error = "untouched";
  EXPECT_EQ(read(dir_ / "absent.velk", &error), ReadStatus::Missing);
  EXPECT_EQ(read(dir_ / "absent" / "deeper.velk", &error), ReadStatus::Missing);
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(c.speedLabel, "Spd: 4");
  EXPECT_EQ(s.settings.Wind, 4);
  EXPECT_EQ(HowManySelected(s), 0);
  EXPECT_EQ(c.focusDummyCount, 0);
  EXPECT_TRUE(CanReadFile((dir_ / "absent.velk").string(), &error));
}

TEST_F(FileTest, AFolderIsUnreadable) {
  std::string error;
  EXPECT_FALSE(CanReadFile(dir_.string(), &error));
  EXPECT_EQ(error, "Cannot read " + dir_.string() + ": Is a directory");
  error.clear();
  EXPECT_EQ(read(dir_, &error), ReadStatus::Unreadable);
  EXPECT_EQ(error, "Cannot read " + dir_.string() + ": Is a directory");
  EXPECT_EQ(c.focusDummyCount, 0);  // no record was read
  EXPECT_EQ(c.speedLabel, "Spd: 3");
}

TEST_F(FileTest, AFileWithoutReadPermissionIsUnreadable) {
  const testing::WithoutPermissionOverride asUser;
  if (!asUser.active()) GTEST_SKIP() << "cannot give up the permission override";
  const fs::path p = write("locked.velk", "G0.5;V;");
  fs::permissions(p, fs::perms::none);
  std::string error;
  EXPECT_FALSE(CanReadFile(p.string(), &error));
  EXPECT_EQ(error, "Cannot read " + p.string() + ": Permission denied");
  EXPECT_EQ(read(p), ReadStatus::Unreadable);
  EXPECT_EQ(s.settings.Gravity, 0.4f);
}

TEST_F(FileTest, EmptyFileLoadsNothing) {
  const fs::path p = write("empty.velk", "");
  EXPECT_TRUE(CanReadFile(p.string(), nullptr));
  EXPECT_EQ(read(p), ReadStatus::Loaded);
  EXPECT_EQ(c.focusDummyCount, 0);
  EXPECT_EQ(SceneText(s), "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;");
  EXPECT_EQ(c.slider(Slider::Air).label, "Air Friction 1%");
  EXPECT_EQ(c.slider(Slider::Gravity).label, "Gravity 0.8");
}

TEST_F(FileTest, RecordsAcrossTheReadChunksOfALargeFile) {
  // Spaces pad the records so that one of them straddles the first 1 MiB boundary, and
  // many records follow: the whole file loads as if read at once.
  std::string text = std::string((1 << 20) - 4, ' ') + "VX7|Y8|D1|;C-4;";
  for (int i = 0; i < 100000; ++i) text += "Q;";
  text += "VX9|D2|;LA1|B2|L3|;";
  const fs::path p = write("large.velk", text);
  EXPECT_EQ(read(p), ReadStatus::Loaded);
  ASSERT_EQ(s.Vertices[1].InUse, kTrue);
  EXPECT_EQ(s.Vertices[1].X, 7);
  EXPECT_EQ(s.Vertices[1].Y, 8);
  EXPECT_EQ(s.Vertices[2].X, 9);
  EXPECT_EQ(s.Links[1].Leng, 3);
  EXPECT_EQ(s.settings.MuscleSpeed, -4);
  EXPECT_EQ(c.speedLabel, "Spd: -4");
}

// A scene with every kind of content: wheels, phases 0..4, muscles, momenta, gaps left
// by deletions, settings within the sliders' reach, Simulate mode.
Scene richScene() {
  Scene s;
  s.settings = {0.35f, 0.02f, 0.6f, 0.5f, -3.0f, 0.75f, -2.5f};
  s.EditMode = SimulateMode;
  AddVertex(s, 100, 40, 0.5, -1.25, 0, 0, 1);
  AddVertex(s, 160, 40, 0, 0, 0, 0, 2);
  AddVertex(s, 130, 90.5f, -0.75, 2.125, 0, 0, 3);
  AddVertex(s, 220.25f, 25, 1.5, 0, 25, -4.5, 0);
  AddVertex(s, 300, 25, 0, 0, 18, 6.75, 4);
  AddVertex(s, 2.0f / 3.0f, 1e-5f, 1.0 / 3.0, -1e-7, 0, 1e20, 1);
  AddVertex(s, 999, 335, 12345.678901234567, 0, 7, -0.001, 2);
  AddLink(s, 1, 2);
  AddLink(s, 2, 3);
  AddLink2(s, 3, 1, 58.30952f, 0.75f, 25, 1.5f, 4, 58.30952f, 50, 2);
  AddLink2(s, 4, 5, 79.75f, 0.6f, 60, -2.25f, -3, 0, 120, 3);
  AddLink2(s, 5, 6, 1.0f / 3.0f, 1.2f, 100, 0.5f, 6, 50, 0, 4);
  AddLink2(s, 7, 4, 1e7f, 0.9f, -5, 0, 0, 1e-30f, 200, 0);
  AddLink2(s, 6, 7, 12, 0.9f, 40, 0, 0, 0, 180, 1);
  DeleteVertex(s, 2);  // leaves a gap: saved indices 1, 3, 4, ...
  return s;
}

TEST_F(FileTest, ARichSceneComesBackThroughSaveAndRead) {
  const Scene original = richScene();
  const fs::path p = dir_ / "rich.velk";
  ASSERT_TRUE(File_Save(original, p.string()));
  EXPECT_EQ(read(p), ReadStatus::Loaded);

  EXPECT_EQ(s.EditMode, SimulateMode);
  EXPECT_EQ(c.status.substr(0, 15), " Simulate Mode:");
  for (float Declares::*f :
       {&Declares::Gravity, &Declares::Atmosphere, &Declares::WallBounce, &Declares::WallFriction,
        &Declares::Wind, &Declares::DefaultTension, &Declares::MuscleSpeed})
    EXPECT_EQ(s.settings.*f, original.settings.*f);
  // Live vertices move down into the lowest slots in their order; the links follow.
  const int slotOf[] = {0, 1, 0, 2, 3, 4, 5, 6};
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& o = original.Vertices[i];
    if (o.InUse != kTrue) continue;
    const Vertex& v = s.Vertices[slotOf[i]];
    SCOPED_TRACE(i);
    EXPECT_EQ(v.InUse, kTrue);
    // Values come back as the nearest value to their text.
    EXPECT_EQ(v.X, *ParseSingle(FormatSingle(o.X)));
    EXPECT_EQ(v.Y, *ParseSingle(FormatSingle(o.Y)));
    EXPECT_EQ(FormatDouble(v.MomentX), FormatDouble(o.MomentX));
    EXPECT_EQ(FormatDouble(v.MomentY), FormatDouble(o.MomentY));
    EXPECT_EQ(FormatDouble(v.MomentC), FormatDouble(o.MomentC));
    EXPECT_EQ(v.Radius, o.Radius);
    EXPECT_EQ(v.HasWheel, o.HasWheel);
    EXPECT_EQ(v.phase, o.phase);
    EXPECT_EQ(v.heading, 0);
    EXPECT_EQ(s.Selected[slotOf[i]], kFalse);
  }
  int k = 1;
  for (int i = 1; i <= MaxLinks; ++i) {
    const Link& o = original.Links[i];
    if (o.InUse != kTrue) continue;
    const Link& l = s.Links[k++];
    SCOPED_TRACE(i);
    EXPECT_EQ(l.id1, slotOf[o.id1]);
    EXPECT_EQ(l.id2, slotOf[o.id2]);
    EXPECT_EQ(l.Leng, *ParseSingle(FormatSingle(o.Leng)));
    EXPECT_EQ(l.Tens, o.Tens);
    EXPECT_EQ(l.pspan, o.pspan);
    EXPECT_EQ(l.pushr, o.pushr);
    EXPECT_EQ(l.stren, o.stren);
    EXPECT_EQ(l.lastlen, o.lastlen);
    EXPECT_EQ(l.timing, o.timing);
    EXPECT_EQ(l.phase, o.phase);
  }
  EXPECT_EQ(k - 1, 5);  // the two links of vertex 2 went with it
  EXPECT_EQ(s.CurrentVertex, 0);
}

TEST_F(FileTest, SharedScenesAreWrittenBackByteForByte) {
  for (const char* name : {"rich.velk", "full.velk"}) {
    const fs::path p = fs::path(VELK_TEST_SCENES) / name;
    const std::string text = contents(p);
    ASSERT_FALSE(text.empty()) << p;
    EXPECT_EQ(text.find('\n'), std::string::npos) << name;
    s = Scene{};
    c = RecordingControls{};
    EXPECT_EQ(read(p), ReadStatus::Loaded);
    EXPECT_EQ(SceneText(s), text) << name;
  }
}

TEST_F(FileTest, TheFullSharedSceneFillsBothTables) {
  EXPECT_EQ(read(fs::path(VELK_TEST_SCENES) / "full.velk"), ReadStatus::Loaded);
  for (int i = 1; i <= 200; ++i) {
    EXPECT_EQ(s.Vertices[i].InUse, kTrue);
    EXPECT_EQ(s.Links[i].InUse, kTrue);
  }
}

}  // namespace
}  // namespace velk
