// Loading scene files from disk: missing and unreadable files, large files read in
// chunks, and round trips through File_Save and File_Read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/construct.h"
#include "core/numtext.h"
#include "core/validate.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "support/recording_controls.h"
#include "support/scene_builder.h"
#include "without_permission_override.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Loads scene files through File_Read and holds the scene, status, error text and window state
// that come out against what the bytes on disk should give. The fixture gives a test its own
// temporary folder, a new scene s and recording controls c; read() loads into that pair and runs
// validateScene afterwards, so a load that leaves a broken scene fails whatever its status. Loads
// work on s and c in place, so a test that wants two loads apart resets both between them. The
// round trip builds a scene slot by slot, saves it, and compares the loaded one through a table
// from old to new slot numbers.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep test runs at the same time, and tests
    // within one run, out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("velk_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by a run that died is emptied first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error_code a failed removal is ignored; the other overload would throw out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole text is on disk before the path is handed to a load.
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

// A file that does not exist is a status of its own and no error: the error text stays as it was.
// The steps after a load still run on the scene at hand, which shows in the speed label, in the
// wind rounded from 3.5 to 4 and in the emptied selection.
TEST_F(FileTest, MissingFileLoadsNothingAndStillRunsTheSteps) {
  s.doc.settings.MuscleSpeed = 4;
  s.doc.settings.Wind = 3.5f;
  AddVertex(s, {.X = 1, .Y = 2});
  std::string error = "untouched";
  EXPECT_EQ(read(dir_ / "absent.velk", &error), ReadStatus::Missing);
  // A path whose folder is absent too counts as Missing, not as Unreadable.
  EXPECT_EQ(read(dir_ / "absent" / "deeper.velk", &error), ReadStatus::Missing);
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(c.speedLabel, "Spd: 4");
  EXPECT_EQ(s.doc.settings.Wind, 4);
  EXPECT_EQ(HowManySelected(s), 0);
  // The mode switch is run by records, and there were none.
  EXPECT_EQ(c.focusDummyCount, 0);
  // CanReadFile refuses what is there but cannot be read; an absent path passes.
  EXPECT_TRUE(CanReadFile((dir_ / "absent.velk").string(), &error));
}

// On Linux a folder can be opened for reading and fails only at the read itself, so a check of the
// open alone would take it for an empty file. Both entrances must give the same message.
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

// Root reads files whatever their permission bits, so the test means something only while the
// override is given up; asUser holds that state until the test ends.
TEST_F(FileTest, AFileWithoutReadPermissionIsUnreadable) {
  const testing::WithoutPermissionOverride asUser;
  if (!asUser.active()) GTEST_SKIP() << "cannot give up the permission override";
  const fs::path p = write("locked.velk", "G0.5;V;");
  fs::permissions(p, fs::perms::none);
  std::string error;
  EXPECT_FALSE(CanReadFile(p.string(), &error));
  EXPECT_EQ(error, "Cannot read " + p.string() + ": Permission denied");
  // Called without an error string, which File_Read must accept. Gravity then still has its
  // default 0.4 and not the file's 0.5.
  EXPECT_EQ(read(p), ReadStatus::Unreadable);
  EXPECT_EQ(s.doc.settings.Gravity, 0.4f);
}

TEST_F(FileTest, EmptyFileLoadsNothing) {
  const fs::path p = write("empty.velk", "");
  EXPECT_TRUE(CanReadFile(p.string(), nullptr));
  // An empty file is Loaded, unlike an absent one; the scene keeps its default settings, and the
  // gravity label shows twice the stored 0.4.
  EXPECT_EQ(read(p), ReadStatus::Loaded);
  EXPECT_EQ(c.focusDummyCount, 0);
  EXPECT_EQ(SceneText(s.doc), "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;");
  EXPECT_EQ(c.slider(Slider::Air).label, "Air Friction 1%");
  EXPECT_EQ(c.slider(Slider::Gravity).label, "Gravity 0.8");
}

TEST_F(FileTest, RecordsAcrossTheReadChunksOfALargeFile) {
  // Spaces pad the records so that one of them straddles the first 1 MiB boundary, and
  // many records follow: the whole file loads as if read at once.
  std::string text = std::string((1 << 20) - 4, ' ') + "VX7|Y8|D1|;C-4;";
  // 1048572 spaces and the four bytes VX7| fill the first 1 MiB exactly, so Y8|D1|; opens the next
  // one. These 100000 records of an unknown kind put 200000 more bytes before the last three
  // records, whose link still finds both vertices by their saved numbers 1 and 2.
  for (int i = 0; i < 100000; ++i) text += "Q;";
  text += "VX9|D2|;LA1|B2|L3|;";
  const fs::path p = write("large.velk", text);
  EXPECT_EQ(read(p), ReadStatus::Loaded);
  ASSERT_EQ(s.doc.Vertices[1].InUse, kTrue);
  EXPECT_EQ(s.doc.Vertices[1].X, 7);
  EXPECT_EQ(s.doc.Vertices[1].Y, 8);
  EXPECT_EQ(s.doc.Vertices[2].X, 9);
  EXPECT_EQ(s.doc.Links[1].Leng, 3);
  EXPECT_EQ(s.doc.settings.MuscleSpeed, -4);
  EXPECT_EQ(c.speedLabel, "Spd: -4");
}

// A scene with every kind of content: wheels, phases 0..4, muscles, momenta, gaps left
// by deletions, settings within the sliders' reach, Simulate mode.
Scene richScene() {
  Scene s;
  // Filled by position, so it depends on the order in which PhysicsSettings declares its fields.
  // Values that a slider rounds must already lie on its steps: a gravity of 0.123 would come back
  // as 0.12 and fail the comparison for equality.
  s.doc.settings = {0.35f, 0.02f, 0.6f, 0.5f, -3.0f, 0.75f, -2.5f};
  s.doc.EditMode = SimulateMode;
  VertexAt(s.doc, 1, {.X = 100, .Y = 40, .MomentX = 0.5, .MomentY = -1.25});
  VertexAt(s.doc, 2, {.X = 160, .Y = 40, .phase = 2});
  VertexAt(s.doc, 3, {.X = 130, .Y = 90.5f, .MomentX = -0.75, .MomentY = 2.125, .phase = 3});
  VertexAt(s.doc, 4,
           {.X = 220.25f, .Y = 25, .MomentX = 1.5, .MomentC = -4.5, .Radius = 25, .phase = 0});
  VertexAt(s.doc, 5, {.X = 300, .Y = 25, .MomentC = 6.75, .Radius = 18, .phase = 4});
  // Thirds, tiny and huge values have no short exact decimal form or need an exponent, which puts
  // the number text to the test.
  VertexAt(s.doc, 6,
           {.X = 2.0f / 3.0f, .Y = 1e-5f, .MomentX = 1.0 / 3.0, .MomentY = -1e-7, .MomentC = 1e20});
  VertexAt(s.doc, 7,
           {.X = 999,
            .Y = 335,
            .MomentX = 12345.678901234567,
            .MomentC = -0.001,
            .Radius = 7,
            .phase = 2});
  // Two links made in the editor, then five with every field given.
  AddLink(s, 1, 2);
  AddLink(s, 2, 3);
  LinkAt(s.doc, 3,
         {.id1 = 3,
          .id2 = 1,
          .Leng = 58.30952f,
          .Tens = 0.75f,
          .timing = 50,
          .pspan = 25,
          .stren = 4,
          .pushr = 1.5f,
          .lastlen = 58.30952f,
          .phase = 2});
  LinkAt(s.doc, 4,
         {.id1 = 4,
          .id2 = 5,
          .Leng = 79.75f,
          .Tens = 0.6f,
          .timing = 120,
          .pspan = 60,
          .stren = -3,
          .pushr = -2.25f,
          .phase = 3});
  LinkAt(s.doc, 5,
         {.id1 = 5,
          .id2 = 6,
          .Leng = 1.0f / 3.0f,
          .Tens = 1.2f,
          .timing = 0,
          .pspan = 100,
          .stren = 6,
          .pushr = 0.5f,
          .lastlen = 50,
          .phase = 4});
  LinkAt(s.doc, 6,
         {.id1 = 7,
          .id2 = 4,
          .Leng = 1e7f,
          .Tens = 0.9f,
          .timing = 200,
          .pspan = -5,
          .lastlen = 1e-30f,
          .phase = 0});
  LinkAt(s.doc, 7, {.id1 = 6, .id2 = 7, .Leng = 12, .Tens = 0.9f, .phase = 1});
  // Links 1 and 2 go as well, which leaves links 3 to 7 and so a gap at the start of the link
  // table too.
  DeleteVertex(s.doc, 2);  // leaves a gap: saved indices 1, 3, 4, ...
  return s;
}

TEST_F(FileTest, ARichSceneComesBackThroughSaveAndRead) {
  const Scene original = richScene();
  const fs::path p = dir_ / "rich.velk";
  ASSERT_TRUE(File_Save(original.doc, p.string()));
  EXPECT_EQ(read(p), ReadStatus::Loaded);

  EXPECT_EQ(s.doc.EditMode, SimulateMode);
  EXPECT_EQ(c.status.substr(0, 15), " Simulate Mode:");
  for (float PhysicsSettings::*f :
       {&PhysicsSettings::Gravity, &PhysicsSettings::Atmosphere, &PhysicsSettings::WallBounce,
        &PhysicsSettings::WallFriction, &PhysicsSettings::Wind, &PhysicsSettings::DefaultTension,
        &PhysicsSettings::MuscleSpeed})
    EXPECT_EQ(s.doc.settings.*f, original.doc.settings.*f);
  // Live vertices move down into the lowest slots in their order; the links follow.
  const int slotOf[] = {0, 1, 0, 2, 3, 4, 5, 6};
  // slotOf has entries for 0 to 7 only; skipping the free slots before it is used keeps the index
  // in range. Vertex 3 is expected in slot 2, vertex 7 in slot 6.
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& o = original.doc.Vertices[i];
    if (o.InUse != kTrue) continue;
    const Vertex& v = s.doc.Vertices[slotOf[i]];
    SCOPED_TRACE(i);
    EXPECT_EQ(v.InUse, kTrue);
    // Values come back as the nearest value to their text.
    EXPECT_EQ(v.X, *ParseSingle(FormatSingle(o.X)));
    EXPECT_EQ(v.Y, *ParseSingle(FormatSingle(o.Y)));
    // The momenta are compared as text, so a difference too small for the text to carry does not
    // count.
    EXPECT_EQ(FormatDouble(v.MomentX), FormatDouble(o.MomentX));
    EXPECT_EQ(FormatDouble(v.MomentY), FormatDouble(o.MomentY));
    EXPECT_EQ(FormatDouble(v.MomentC), FormatDouble(o.MomentC));
    EXPECT_EQ(v.Radius, o.Radius);
    EXPECT_EQ(v.HasWheel, o.HasWheel);
    EXPECT_EQ(v.phase, o.phase);
    // A vertex record has no field for the heading, so a loaded wheel starts at 0.
    EXPECT_EQ(v.heading, 0);
    EXPECT_EQ(s.interaction.Selected[slotOf[i]], kFalse);
  }
  // k is the slot where the next live link must have landed: links are packed in their order as
  // vertices are.
  int k = 1;
  for (int i = 1; i <= MaxLinks; ++i) {
    const Link& o = original.doc.Links[i];
    if (o.InUse != kTrue) continue;
    const Link& l = s.doc.Links[k++];
    SCOPED_TRACE(i);
    // The ends are renumbered with the vertices: the link from 3 to 1 comes back as one from 2 to
    // 1.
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
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
}

TEST_F(FileTest, SharedScenesAreWrittenBackByteForByte) {
  for (const char* name : {"rich.velk", "full.velk"}) {
    const fs::path p = fs::path(VELK_TEST_SCENES) / name;
    const std::string text = contents(p);
    ASSERT_FALSE(text.empty()) << p;
    // A line break is not trimmed from a record, so one between records would hide the record
    // after it.
    EXPECT_EQ(text.find('\n'), std::string::npos) << name;
    // A setting without a record keeps its value across loads, so the second file must not start
    // from the first one's scene.
    s = Scene{};
    c = RecordingControls{};
    EXPECT_EQ(read(p), ReadStatus::Loaded);
    EXPECT_EQ(SceneText(s.doc), text) << name;
  }
}

// Slots count from 1, and the file must fill them to the last, number 200, in both tables.
TEST_F(FileTest, TheFullSharedSceneFillsBothTables) {
  EXPECT_EQ(read(fs::path(VELK_TEST_SCENES) / "full.velk"), ReadStatus::Loaded);
  for (int i = 1; i <= 200; ++i) {
    EXPECT_EQ(s.doc.Vertices[i].InUse, kTrue);
    EXPECT_EQ(s.doc.Links[i].InUse, kTrue);
  }
}

}  // namespace
}  // namespace velk
