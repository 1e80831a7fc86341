// velk-sim's pictures and trace against the window: a PNG equals the Main view showing the
// same scene restored at start-up, a GIF's frames equal the view's frames at those steps,
// and the trace's last rows are the positions that --out writes.
#include <gif_lib.h>

#include <QAction>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/numtext.h"
#include "files/scene_reader.h"
#include "form_fixture.h"
#include "support/shared_scenes.h"
#include "ui/surfaces.h"

namespace velk::testing {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The scene text of a shared scene or a preset, in Simulate mode when asked (so that the
// window steps it as velk-sim does).
std::string SceneFile(const std::string& path, bool simulate) {
  std::string text = ReadText(path);
  const std::size_t m = text.find(";M0;");
  if (simulate && m != std::string::npos) text.replace(m, 4, ";M1;");
  return text;
}

std::string Preset(const std::string& name) {
  return std::string(VELK_BIN_DIR) + "/presets/" + name;
}

// Runs velk-sim with the arguments; returns its exit status (-1 when it did not run).
int RunSim(const QStringList& args, std::string* errors = nullptr) {
  QProcess p;
  p.start(QString::fromLatin1(VELK_BIN_DIR "/velk-sim"), args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return -1;
  if (errors) *errors = p.readAllStandardError().toStdString();
  return p.exitCode();
}

// Where two pictures differ first, or "" when they are the same size and equal.
std::string Difference(const QImage& expected, const QImage& actual) {
  if (expected.size() != actual.size()) {
    std::ostringstream o;
    o << "size " << actual.width() << "x" << actual.height() << " instead of " << expected.width()
      << "x" << expected.height();
    return o.str();
  }
  const QImage a = expected.convertToFormat(QImage::Format_RGB32);
  const QImage b = actual.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  std::ostringstream first;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff)) {
        if (count++ == 0)
          first << "(" << x << ", " << y << ") is " << std::hex << (b.pixel(x, y) & 0xffffff)
                << " instead of " << (a.pixel(x, y) & 0xffffff) << std::dec;
      }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, first " + first.str();
}

// A GIF decoded by giflib: every frame composed over the frames before it, as a viewer
// shows it, and each frame's delay in hundredths of a second.
struct DecodedGif {
  std::vector<QImage> frames;
  std::vector<int> delays;
  bool loops = false;  // the Netscape block that repeats the animation
  std::string error;
};

DecodedGif DecodeGif(const std::string& path) {
  DecodedGif out;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
  if (!gif) {
    out.error = "cannot open: " + std::string(GifErrorString(err));
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    out.error = "cannot decode: " + std::string(GifErrorString(gif->Error));
    DGifCloseFile(gif, &err);
    return out;
  }
  QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
  canvas.fill(qRgb(0, 0, 0));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& img = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    if (gcb.DisposalMode != DISPOSE_DO_NOT && gcb.DisposalMode != DISPOSAL_UNSPECIFIED)
      out.error =
          "frame " + std::to_string(i) + " has disposal " + std::to_string(gcb.DisposalMode);
    for (int e = 0; e < img.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = img.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0")
        out.loops = true;
    }
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = img.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = img.RasterBits[y * d.Width + x];
        if (index == gcb.TransparentColor) continue;
        if (!map || index >= map->ColorCount) {
          out.error = "a pixel outside the colour table";
          continue;
        }
        const GifColorType c = map->Colors[index];
        if (d.Left + x < canvas.width() && d.Top + y < canvas.height())
          canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
      }
    out.frames.push_back(canvas.copy());
    out.delays.push_back(gcb.DelayTime);
  }
  DGifCloseFile(gif, &err);
  return out;
}

class ExportTest : public FormTest {
 protected:
  // Starts the window with the scene text as its resume file and draws the first frame,
  // without a physics step.
  void startWith(const std::string& sceneText) {
    WriteText(path("resume.velk"), sceneText);
    WriteText(path("in.velk"), sceneText);
    start();
    form->cycleMisc();
    form->cycleDisplay();
  }
  QImage mainView() const { return w<Surface>("Main")->image(); }
  QString in() const { return QString::fromStdString(path("in.velk")); }
  QString out(const char* name) const { return QString::fromStdString(path(name)); }
};

struct PictureCase {
  const char* name;
  std::string file;
  std::vector<const char*> toggles;  // View menu entries the window unchecks or checks
  QStringList options;               // velk-sim's options for the same view
};

TEST_F(ExportTest, PngAfterNoStepsIsTheMainViewOfTheRestoredScene) {
  const std::vector<PictureCase> cases = {
      {"full", SharedScenePath(kFullScene).string(), {}, {}},
      {"rich, handles", SharedScenePath("rich.velk").string(), {"mnuhandl"}, {"--handles"}},
      {"wheel, no vertices", Preset("Unicycle.velk"), {"mnuVert"}, {"--no-vertices"}},
      {"spike-ball, no links, handles",
       Preset("Spike-ball.velk"),
       {"mnuLink", "mnuhandl"},
       {"--no-links", "--handles"}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (form) TearDown();
    SetUp();
    startWith(SceneFile(c.file, false));
    for (const char* entry : c.toggles) w<QAction>(entry)->toggle();
    form->cycleDisplay();
    std::string errors;
    ASSERT_EQ(
        RunSim(QStringList{in(), "--steps", "0", "--png", out("view.png")} + c.options, &errors), 0)
        << errors;
    const QImage png(out("view.png"), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(Difference(mainView(), png), "");
    // Something was drawn: the picture is not the plain white ground.
    QImage ground(png.size(), QImage::Format_RGB32);
    ground.fill(qRgb(255, 255, 255));
    EXPECT_NE(Difference(ground, png), "");
  }
}

TEST_F(ExportTest, PngAfterStepsIsTheMainViewAfterAsManyFrames) {
  startWith(SceneFile(Preset("Walker.velk"), true));
  const int steps = 37;
  for (int i = 0; i < steps; ++i) frame();
  ASSERT_EQ(RunSim({in(), "--steps", QString::number(steps), "--png", out("walker.png")}), 0);
  EXPECT_EQ(Difference(mainView(), QImage(out("walker.png"), "PNG")), "");
}

TEST_F(ExportTest, GifFramesAreTheMainViewAtEveryKthStep) {
  struct GifCase {
    const char* name;
    std::string file;
    int steps, every;
  };
  const GifCase cases[] = {{"unicycle, default K", Preset("Unicycle.velk"), 41, 0},
                           {"full, every 3", SharedScenePath(kFullScene).string(), 20, 3}};
  for (const GifCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (form) TearDown();
    SetUp();
    startWith(SceneFile(c.file, true));
    const int every = c.every ? c.every : 2;
    // The window's frames at steps 0, K, 2K, ... up to the last step.
    std::vector<QImage> expected{mainView().copy()};
    for (int step = 1; step <= c.steps; ++step) {
      frame();
      if (step % every == 0) expected.push_back(mainView().copy());
    }
    QStringList args{in(), "--steps", QString::number(c.steps), "--gif", out("run.gif")};
    if (c.every) args << "--every" << QString::number(c.every);
    std::string errors;
    ASSERT_EQ(RunSim(args, &errors), 0) << errors;
    const DecodedGif gif = DecodeGif(path("run.gif"));
    ASSERT_EQ(gif.error, "");
    // The run moves: its last frame is not its first.
    ASSERT_NE(Difference(expected.front(), expected.back()), "");
    ASSERT_EQ(gif.frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(Difference(expected[i], gif.frames[i]), "") << "frame " << i;
    EXPECT_TRUE(gif.loops);
    // 20 frames a second by default: 5 hundredths each.
    for (int d : gif.delays) EXPECT_EQ(d, 5);
  }
}

TEST_F(ExportTest, GifDelaysKeepTimeAtRatesThatDoNotDivideASecond) {
  WriteText(path("in.velk"), SceneFile(Preset("Walker.velk"), false));
  ASSERT_EQ(RunSim({in(), "--steps", "59", "--gif", out("run.gif"), "--fps", "30", "--every", "1"}),
            0);
  const DecodedGif gif = DecodeGif(path("run.gif"));
  ASSERT_EQ(gif.error, "");
  ASSERT_EQ(gif.delays.size(), 60u);
  // Each frame 3 or 4 hundredths, every 30 frames exactly one second.
  int total = 0;
  for (std::size_t i = 0; i < gif.delays.size(); ++i) {
    EXPECT_TRUE(gif.delays[i] == 3 || gif.delays[i] == 4) << gif.delays[i];
    total += gif.delays[i];
    if (i % 30 == 29) {
      EXPECT_EQ(total, 100 * static_cast<int>((i + 1) / 30));
    }
  }
}

// The trace rows of one step: "vertex,x,y" for each live vertex, in slot order.
std::vector<std::string> TraceRowsAt(const std::string& trace, const std::string& step) {
  std::vector<std::string> rows;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(step + ",", 0) == 0) rows.push_back(line.substr(step.size() + 1));
  return rows;
}

std::vector<std::string> Positions(const Document& d) {
  std::vector<std::string> rows;
  for (int i = 1; i <= MaxVertices; ++i)
    if (d.Vertices[i].InUse == kTrue)
      rows.push_back(std::to_string(i) + "," + FormatSingle(d.Vertices[i].X) + "," +
                     FormatSingle(d.Vertices[i].Y));
  return rows;
}

TEST_F(ExportTest, TraceStartsAtTheLoadedSceneAndEndsAtTheSceneOfOut) {
  const std::string scene = SharedScenePath("rich.velk").string();
  const QString in = QString::fromStdString(scene);
  ASSERT_EQ(RunSim({in, "--steps", "57", "--out", out("after.velk")}), 0);
  ASSERT_EQ(RunSim({in, "--steps", "57", "--every", "19", "--trace", out("trace.csv")}), 0);
  Document before, after;
  ASSERT_EQ(ReadDocument(before, scene), ReadStatus::Loaded);
  ASSERT_EQ(ReadDocument(after, path("after.velk")), ReadStatus::Loaded);
  const std::string trace = ReadText(path("trace.csv"));
  ASSERT_EQ(trace.rfind("step,vertex,x,y\n", 0), 0u);
  ASSERT_FALSE(Positions(after).empty());
  EXPECT_EQ(TraceRowsAt(trace, "0"), Positions(before));
  EXPECT_EQ(TraceRowsAt(trace, "57"), Positions(after));
  // Rows at 0, 19, 38 and 57 only, one per live vertex each.
  const std::size_t lines = static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n'));
  EXPECT_EQ(lines, 1 + 4 * Positions(after).size());
  EXPECT_EQ(TraceRowsAt(trace, "38").size(), Positions(after).size());
  EXPECT_TRUE(TraceRowsAt(trace, "20").empty());
  // The last row of the file is the last live vertex after the last step.
  const std::string lastLine = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
  EXPECT_EQ(lastLine, "57," + Positions(after).back() + "\n");
}

}  // namespace
}  // namespace velk::testing
