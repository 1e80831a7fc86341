// The seven presets as files: each one is written exactly as the writer writes it, and
// 300 physics steps of it in the window's default view give exactly the stored scene.
//
// The stored scenes in tests/shared/golden were written once by velk-sim (the same load,
// view and steps as here). The physics and the number text are defined to the bit, so a
// compiler, a flag or a code change that alters a single digit of any position or velocity
// after 300 steps must fail here: regenerate the stored scene only for an intended change
// of the physics or of a preset, with
//   velk-sim presets/NAME.velk --steps 300 --out tests/shared/golden/NAME.300.velk
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model.h"
#include "core/physics.h"
#include "core/validate.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "support/recording_controls.h"

namespace velk {
namespace {

const std::string kSource = VELK_SOURCE_DIR;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Where two texts part, with a little of each around it: a short failure message instead
// of two whole scenes.
std::string FirstDifference(const std::string& got, const std::string& want) {
  const auto n = std::min(got.size(), want.size());
  std::size_t i = 0;
  while (i < n && got[i] == want[i]) ++i;
  const std::size_t from = i < 40 ? 0 : i - 40;
  return "first difference at byte " + std::to_string(i) + "\n  got:  ..." + got.substr(from, 80) +
         "\n  want: ..." + want.substr(from, 80);
}

class PresetFile : public ::testing::TestWithParam<const char*> {
 protected:
  std::string presetPath() const { return kSource + "/presets/" + GetParam() + ".velk"; }

  // The load of the presets list: an empty scene, the window's default view.
  void Load() {
    SetViewGeometry(s.view, 640, 341);
    ASSERT_EQ(File_Read(s, c, presetPath()), ReadStatus::Loaded) << presetPath();
    ASSERT_EQ(validateScene(s), "");
  }

  Scene s;
  RecordingControls c;
};

TEST_P(PresetFile, IsWrittenAsTheWriterWritesIt) {
  Load();
  const std::string file = Contents(presetPath());
  ASSERT_FALSE(file.empty());
  const std::string text = SceneText(s.doc);
  EXPECT_TRUE(text == file) << FirstDifference(text, file);
  EXPECT_EQ(s.doc.EditMode, ConstructMode);
}

TEST_P(PresetFile, ThreeHundredStepsGiveTheStoredScene) {
  Load();
  const PhysicsInputs inputs{true, true};  // ceiling and Auto Reverse on, as at start-up
  for (int i = 0; i < 300; ++i) Cycle_Physics(s.doc, inputs);
  const std::string golden = Contents(kSource + "/tests/shared/golden/" + GetParam() + ".300.velk");
  ASSERT_FALSE(golden.empty());
  const std::string got = SceneText(s.doc);
  EXPECT_TRUE(got == golden) << FirstDifference(got, golden);
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetFile,
                         ::testing::Values("MuscleDemo", "Walker", "AntiGrav", "Unicycle", "Dancer",
                                           "Spike-ball", "Jumper"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
}  // namespace velk
