// The task files: the parser's table of good and bad texts, the content hash, loading a
// task with its body, its scene (muscles, course) and every task of the suite.
#include "task/task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "evolve/text_file.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The root of the source tree, from a macro the build must define. It is used without a trailing
// slash, so each path added to it begins with one, as in kSource + "/tasks".
const std::string kSource = VELK_SOURCE_DIR;

// Course and goal are compared through their text forms, so one string also shows the defaults
// filled in: the line "course stairs-up" alone reads back as "stairs-up seed 1 length 2000
// difficulty 5", and a task with no course line as "none".
TEST(TaskParse, GoodTexts) {
  struct Case {
    const char* text;
    const char* body;
    Muscles muscles;
    const char* course;  // CourseText
    const char* goal;    // GoalText
    unsigned long long steps;
    // 0 where the text has no keep-height line.
    double keepHeight;
  };
  const Case cases[] = {
      {"velk-task 1\nbody presets/Walker.velk\nmuscles inert\ngoal walk\nsteps 1000\n",
       "presets/Walker.velk", Muscles::Inert, "none", "walk", 1000, 0},
      // Any order, comments, blank lines, tabs and runs of spaces; no final newline.
      {"velk-task 1\n# a comment\n\nsteps\t250\n  goal   jump\nmuscles drawn\nbody tasks/b.velk",
       "tasks/b.velk", Muscles::Drawn, "none", "jump", 250, 0},
      {"velk-task 1\nbody a.velk\nmuscles inert\ncourse stairs-up\ngoal climb\nsteps 1\n"
       "keep-height 0.3\n",
       "a.velk", Muscles::Inert, "stairs-up seed 1 length 2000 difficulty 5", "climb", 1, 0.3},
      {"velk-task 1\nbody a.velk\nmuscles inert\ncourse rough difficulty 10 seed 4294967295 "
       "length 500\ngoal reach:250\nsteps 1000000000\nkeep-height 1\n",
       "a.velk", Muscles::Inert, "rough seed 4294967295 length 500 difficulty 10", "reach:250",
       1000000000, 1},
      {"velk-task 1\nbody a.velk\nmuscles inert\ncourse tunnel length 100000 difficulty 1\n"
       "goal walk-left\nsteps 9\nkeep-height .5\n",
       "a.velk", Muscles::Inert, "tunnel seed 1 length 100000 difficulty 1", "walk-left", 9, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseTask(c.text);
    // The message after << is evaluated only when the check fails, which is when the variant holds
    // the error string. Evaluated on a good parse, std::get<std::string> would throw.
    ASSERT_TRUE(std::holds_alternative<TaskSettings>(parsed)) << std::get<std::string>(parsed);
    const TaskSettings& settings = std::get<TaskSettings>(parsed);
    EXPECT_EQ(settings.body, c.body);
    EXPECT_EQ(settings.muscles, c.muscles);
    EXPECT_EQ(CourseText(settings.course), c.course);
    EXPECT_EQ(GoalText(settings.trial), c.goal);
    EXPECT_EQ(settings.trial.steps, c.steps);
    // An exact comparison of doubles: 0.3 must parse to the same double as the literal in the
    // table. A value that had passed through a float would fail here.
    EXPECT_EQ(settings.trial.keepHeight, c.keepHeight);
  }
}

TEST(TaskParse, BadTextsGiveOneLine) {
  const std::string good = "body a.velk\nmuscles inert\ngoal walk\nsteps 10\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1: a task file begins with 'velk-task 1'"},
      {"body a.velk\n", "line 1: a task file begins with 'velk-task 1'"},
      {"velk-task 2\n" + good, "line 1: task format 2 is not known (only 1 is)"},
      {"velk-task  1\n" + good, "line 1: a task file begins with 'velk-task 1'"},
      {"velk-task 1\n" + good + "colour red\n", "line 6: unknown key 'colour'"},
      {"velk-task 1\n" + good + "goal jump\n", "line 6: goal is given twice"},
      {"velk-task 1\nmuscles inert\ngoal walk\nsteps 10\n", "no body line"},
      {"velk-task 1\nbody a.velk\ngoal walk\nsteps 10\n", "no muscles line"},
      {"velk-task 1\nbody a.velk\nmuscles inert\nsteps 10\n", "no goal line"},
      {"velk-task 1\nbody a.velk\nmuscles inert\ngoal walk\n", "no steps line"},
      {"velk-task 1\r\n" + good, "line 1: a carriage return"},
      {"velk-task 1\nbody a.velk b.velk\n", "line 2: body needs one value, not 2"},
      {"velk-task 1\nbody\n", "line 2: body needs one value, not 0"},
      {"velk-task 1\nbody /tmp/a.velk\n",
       "line 2: body needs a path relative to the data folder (no '..'), not '/tmp/a.velk'"},
      {"velk-task 1\nbody ../a.velk\n",
       "line 2: body needs a path relative to the data folder (no '..'), not '../a.velk'"},
      {"velk-task 1\nbody a//b.velk\n",
       "line 2: body needs a path relative to the data folder (no '..'), not 'a//b.velk'"},
      {"velk-task 1\nmuscles off\n", "line 2: muscles needs inert or drawn, not 'off'"},
      {"velk-task 1\ngoal run\n",
       "line 2: goal needs walk, walk-left, jump, climb, cross or reach:X (X pixels, above 0), "
       "not 'run'"},
      {"velk-task 1\nsteps 0\n",
       "line 2: steps needs a whole number from 1 to 1000000000, not '0'"},
      {"velk-task 1\nsteps -5\n",
       "line 2: steps needs a whole number from 1 to 1000000000, not '-5'"},
      {"velk-task 1\nsteps 1e3\n",
       "line 2: steps needs a whole number from 1 to 1000000000, not '1e3'"},
      {"velk-task 1\nkeep-height 1.5\n",
       "line 2: keep-height needs a decimal number from 0 to 1, not '1.5'"},
      {"velk-task 1\ncourse\n", "line 2: course needs a kind"},
      {"velk-task 1\ncourse ramp\n",
       "line 2: course kind 'ramp' is not known: flat, stairs-up, stairs-down, hurdles, gaps, "
       "rough, steps-random or tunnel"},
      {"velk-task 1\ncourse flat width 3\n",
       "line 2: course has no setting 'width': seed, length or difficulty"},
      {"velk-task 1\ncourse flat seed 1 seed 2\n", "line 2: course gives seed twice"},
      {"velk-task 1\ncourse flat seed\n",
       "line 2: course seed needs a whole number from 0 to 4294967295"},
      {"velk-task 1\ncourse flat seed 4294967296\n",
       "line 2: course seed needs a whole number from 0 to 4294967295, not '4294967296'"},
      {"velk-task 1\ncourse flat length 499\n",
       "line 2: course length needs a whole number from 500 to 100000, not '499'"},
      {"velk-task 1\ncourse flat difficulty 11\n",
       "line 2: course difficulty needs a whole number from 1 to 10, not '11'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseTask(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    // The whole message is compared, so a change of wording, range or list of kinds in the parser
    // needs the same change in the table.
    EXPECT_EQ(std::get<std::string>(parsed), c.error);
  }
}

// The task and body chain has no separator or length between its two parts: "foo" with "bar" must
// hash as "foobar" does.
TEST(TaskHash, Fnv1a64OfKnownTexts) {
  // The published test vectors of FNV-1a 64.
  EXPECT_EQ(Fnv1a64(""), 0xCBF29CE484222325ULL);
  EXPECT_EQ(Fnv1a64("a"), 0xAF63DC4C8601EC8CULL);
  EXPECT_EQ(Fnv1a64("foobar"), 0x85944171F73967E8ULL);
  // One chain: the body's bytes go on from the task's.
  EXPECT_EQ(TaskHash("foo", "bar"), Fnv1a64("foobar"));
  // The text form has 16 lower-case hex digits, padded with zeros on the left, so 1 becomes
  // fifteen zeros and a 1.
  EXPECT_EQ(HashText(0x85944171F73967E8ULL), "85944171f73967e8");
  EXPECT_EQ(HashText(0x1ULL), "0000000000000001");
}

// Gives each test a temporary data folder with tasks and bodies side by side. A task in tasks that
// names bodies/b.velk gets the file root_/bodies/b.velk, so tests can damage or leave out either
// file without touching the source tree.
class TaskFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, which keeps the tests of this fixture out of
    // each other's files when they run at the same time.
    root_ = fs::temp_directory_path() /
            ("velk-task-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed before TearDown leaves its folder behind, and old files would spoil
    // the checks for missing ones. Removing a folder that does not exist is no error.
    fs::remove_all(root_);
    fs::create_directories(root_ / "tasks");
    fs::create_directories(root_ / "bodies");
  }
  void TearDown() override { fs::remove_all(root_); }
  // Replaces the file with exactly these bytes. Binary mode matters: a text stream on Windows
  // would write \r\n, which changes the hash and which the parser rejects. The temporary stream
  // closes at the end of the statement, so the file is complete before the next line loads it.
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  fs::path root_;
};

TEST_F(TaskFolder, HashCoversTheTaskAndItsBody) {
  const std::string task = "velk-task 1\nbody bodies/b.velk\nmuscles inert\ngoal walk\nsteps 5\n";
  std::string body;
  std::string error;
  ASSERT_EQ(ReadFileBytes(kSource + "/presets/Walker.velk", &body, &error), ReadResult::Read);
  Write(root_ / "tasks" / "t.task", task);
  Write(root_ / "bodies" / "b.velk", body);
  const std::string path = (root_ / "tasks" / "t.task").string();
  auto loaded = LoadTask(path);
  ASSERT_TRUE(std::holds_alternative<Task>(loaded)) << std::get<std::string>(loaded);
  // Copied out, because loaded is assigned again below.
  const std::uint64_t first = std::get<Task>(loaded).hash;
  EXPECT_EQ(first, TaskHash(task, body));
  EXPECT_EQ(std::get<Task>(loaded).name, "t");

  // One byte of the body changed (a digit of its first record) changes the hash.
  std::string changed = body;
  const std::size_t digit = changed.find_first_of("0123456789");
  // A 1 becomes 2 and any other digit becomes 1, so the byte always differs, stays a digit and
  // leaves the length as it was.
  changed[digit] = changed[digit] == '1' ? '2' : '1';
  Write(root_ / "bodies" / "b.velk", changed);
  loaded = LoadTask(path);
  ASSERT_TRUE(std::holds_alternative<Task>(loaded));
  EXPECT_NE(std::get<Task>(loaded).hash, first);
  EXPECT_EQ(std::get<Task>(loaded).hash, TaskHash(task, changed));

  // So does one byte of the task file (its steps), with the body as it was.
  Write(root_ / "bodies" / "b.velk", body);
  // Cuts the last two characters, "5\n", and puts "6\n" in their place: steps 5 becomes steps 6.
  Write(root_ / "tasks" / "t.task", task.substr(0, task.size() - 2) + "6\n");
  loaded = LoadTask(path);
  ASSERT_TRUE(std::holds_alternative<Task>(loaded));
  EXPECT_NE(std::get<Task>(loaded).hash, first);
}

TEST_F(TaskFolder, LoadErrorsNameTheFile) {
  const std::string path = (root_ / "tasks" / "t.task").string();
  // SetUp makes only the folders, so the task file does not exist yet.
  EXPECT_EQ(std::get<std::string>(LoadTask(path)), path + ": no such file");
  Write(path, "velk-task 1\nbody bodies/none.velk\nmuscles inert\ngoal walk\nsteps 5\n");
  EXPECT_EQ(std::get<std::string>(LoadTask(path)),
            path + ": no body file " + (root_ / "bodies" / "none.velk").string());
  // Two faults at once, no steps line and a body file that does not exist. The expected error
  // shows that the text is parsed before the body is looked for.
  Write(path, "velk-task 1\nbody bodies/none.velk\nmuscles inert\ngoal walk\n");
  EXPECT_EQ(std::get<std::string>(LoadTask(path)), path + ": no steps line");
  const std::string other = (root_ / "tasks" / "t.txt").string();
  // This text lacks its required lines as well, so the expected error shows that the file's name
  // is checked before its contents.
  Write(other, "velk-task 1\n");
  EXPECT_EQ(std::get<std::string>(LoadTask(other)), other + ": a task file's name ends in .task");
}

TEST(TaskScene, InertMusclesAndTheCourse) {
  const auto loaded = LoadTask(kSource + "/tasks/walker-stairs-up.task");
  ASSERT_TRUE(std::holds_alternative<Task>(loaded)) << std::get<std::string>(loaded);
  Document scene;
  // The result is false on success, hence ASSERT_FALSE; the same holds for AddCourse below.
  ASSERT_FALSE(BuildTaskScene("test", std::get<Task>(loaded), scene));
  Document walker;
  ASSERT_EQ(ReadDocument(walker, kSource + "/presets/Walker.velk"), ReadStatus::Loaded);
  int muscles = 0;
  for (std::size_t k = 0; k < walker.Links.size(); ++k) {
    const Link& drawn = walker.Links[k];
    const Link& inert = scene.Links[k];
    EXPECT_EQ(inert.InUse, drawn.InUse);
    EXPECT_EQ(inert.stren, drawn.stren);
    // A link counts as a muscle when it is in use and its stren is not 0, negative values
    // included. Other slots must keep their timing and pspan untouched.
    if (!drawn.InUse || drawn.stren == 0) {
      EXPECT_EQ(inert.timing, drawn.timing);
      EXPECT_EQ(inert.pspan, drawn.pspan);
      continue;
    }
    ++muscles;
    EXPECT_EQ(inert.timing, 0);
    EXPECT_EQ(inert.pspan, 0);
  }
  // Without a muscle in the preset the loop would have checked no link for zeroed values and still
  // passed.
  EXPECT_GT(muscles, 0);
  // The course as AddCourse makes it on the inert body.
  Document expected = walker;
  // Applies the inert rule by hand: timing and pspan go to 0 while stren stays, for the same links
  // that the loop above counted.
  for (Link& link : expected.Links)
    if (link.InUse && link.stren != 0) link.timing = link.pspan = 0;
  ASSERT_FALSE(AddCourse(expected, *std::get<Task>(loaded).settings.course));
  EXPECT_FALSE(scene.SideWalls);
  // Makes sure the comparison below is not between two scenes that both lack a course.
  EXPECT_GT(scene.Blocks.size(), 0u);
  EXPECT_TRUE(scene == expected);
}

TEST(TaskSuite, EveryTaskLoadsAndBuilds) {
  const std::vector<std::string> files = TaskFiles(kSource + "/tasks");
  // A lower bound, so new tasks need no change here, while an empty or wrong folder cannot pass
  // with a loop that runs zero times.
  EXPECT_GE(files.size(), 12u);
  // Directory iteration has no specified order, so the list must come sorted to be the same on
  // every machine.
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto loaded = LoadTask(file);
    // A task that does not load ends the test here, since there is nothing to build; a failed
    // build below is recorded and the loop goes on to the next file.
    ASSERT_TRUE(std::holds_alternative<Task>(loaded)) << std::get<std::string>(loaded);
    Document scene;
    EXPECT_FALSE(BuildTaskScene("test", std::get<Task>(loaded), scene));
  }
}

}  // namespace
}  // namespace velk
