#include "run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "evolve/text_file.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "stop_signals.h"
#include "task/task.h"

namespace velk {
namespace {

constexpr const char* kLogHeader = "generation,evaluations,best,mean,seconds,rates\n";
constexpr const char* kBodyLogHeader = "generation,evaluations,best,mean,valid,seconds,rates\n";

// One row of the log: generation, evaluations, best, mean, seconds, and each process's
// trials per second in the generation, parted by spaces. Every column but the last two has
// the same text in every run of the same input, options and seed.
std::string LogRow(const GenerationReport& g, bool bodies, double seconds, double took,
                   const std::vector<std::size_t>& byRank) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  std::string row = std::to_string(g.generation) + "," + std::to_string(g.evaluations) + "," +
                    JsonNumber(g.best) + "," + JsonNumber(g.mean) + "," +
                    (bodies ? std::to_string(g.valid) + "," : "") + text + ",";
  for (std::size_t r = 0; r < byRank.size(); ++r) {
    std::snprintf(text, sizeof text, "%s%.0f", r > 0 ? " " : "",
                  took > 0 ? static_cast<double>(byRank[r]) / took : 0.0);
    row += text;
  }
  return row + "\n";
}

// The progress line, rewritten in place on a terminal.
void ShowProgress(const GenerationReport& g, unsigned long long budget, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(g.evaluations) / seconds : 0;
  const double left =
      rate > 0 && budget > g.evaluations ? static_cast<double>(budget - g.evaluations) / rate : 0;
  std::fprintf(stderr, "\r%llu/%llu evaluations  %.0f/s  best %.6g  mean %.6g  %.0f s left \x1b[K",
               g.evaluations, budget, rate, g.best, g.mean, left);
  std::fflush(stderr);
}

// Reads the checkpoint at path into *c; 0, or 2 after one line.
int ReadCheckpoint(const char* program, const std::string& path, std::optional<Checkpoint>* c) {
  std::string bytes, error;
  const ReadResult read = ReadFileBytes(path, &bytes, &error);
  if (read == ReadResult::Missing) return BadUse(program, "no checkpoint " + path);
  if (read == ReadResult::Unreadable) return BadUse(program, error);
  *c = ParseCheckpoint(bytes, &error);
  return *c ? 0 : BadUse(program, path + " " + error);
}

bool Save(const char* program, const std::string& path, const std::string& text) {
  std::string error;
  if (SaveText(path, text, &error)) return true;
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return false;
}

// The log, the checkpoints and the run time of one run, over every start of it.
class RunRecord {
 public:
  RunRecord(const EvolveOptions& o, const EvolveStart& start)
      : o_(o),
        input_(Fnv1a64(start.bytes)),
        before_(start.resume ? start.resume->seconds : 0),
        log_(start.resume      ? start.resume->log
             : o.search.bodies ? kBodyLogHeader
                               : kLogHeader),
        lastRow_(before_) {}

  double seconds() const {
    return before_ + std::chrono::duration<double>(Clock::now() - start_).count();
  }
  // A generation's row; scored: the trials each process has scored so far.
  void Row(const GenerationReport& g, const std::vector<std::size_t>& scored) {
    const double s = seconds();
    std::vector<std::size_t> since(scored.size());
    for (std::size_t r = 0; r < scored.size(); ++r)
      since[r] = scored[r] - (r < scoredBefore_.size() ? scoredBefore_[r] : 0);
    log_ += LogRow(g, o_.search.bodies, s, s - lastRow_, since);
    lastRow_ = s;
    scoredBefore_ = scored;
  }
  const std::string& log() const { return log_; }
  // Writes the checkpoint of state; a failure is told on standard error and the run goes
  // on (the previous checkpoint stays).
  bool WriteCheckpoint(const char* program, const std::string& path, const SearchState& state) {
    const velk::Checkpoint c{CheckpointVersion(), OptionsHash(o_), input_, seconds(), log_, state};
    return Save(program, path, CheckpointBytes(c));
  }

 private:
  using Clock = std::chrono::steady_clock;
  const EvolveOptions& o_;
  const std::uint64_t input_;
  const double before_;
  const Clock::time_point start_ = Clock::now();
  std::string log_;
  double lastRow_;
  std::vector<std::size_t> scoredBefore_;
};

// The end of a stopped run: its checkpoint, the best so far and the log so far.
int Stopped(const char* program, const EvolveOptions& o, const EvolveProblem& problem,
            const SearchResult& found, RunRecord& record) {
  const std::string path = CheckpointPath(o);
  bool written = record.WriteCheckpoint(program, path, found.last);
  if (found.last.generations > 0)
    written = Save(program, o.out, problem.ResultText(found.best)) && written;
  if (!o.log.empty()) written = Save(program, o.log, record.log()) && written;
  // A write that failed has said why: the run is not resumable from it.
  if (!written) return 1;
  const std::string why = found.stopReason.empty() ? "" : found.stopReason + "; ";
  std::fprintf(stderr, "%s: %sstopped, resumable: %s\n", program, why.c_str(), path.c_str());
  return kExitStopped;
}

// The end of a finished run: the log, the best scene and the report line.
int Finished(const char* program, const EvolveOptions& o, const EvolveProblem& problem,
             const SearchResult& found, const RunRecord& record) {
  // The best candidate's trial once more, for the measures beside its score and its
  // behaviour descriptors, as velk-sim --report gives them.
  EvolveProblem described = problem;
  described.setup.descriptors = true;
  const TrialResult best = described.Run(found.best);
  if (!o.log.empty() && !Save(program, o.log, record.log())) return 1;
  if (!Save(program, o.out, problem.ResultText(found.best))) return 1;
  std::string report(1, '{');
  report += ReportFields(described.setup, best);
  report += ",\"evaluations\":" + std::to_string(found.evaluations);
  report += ",\"generations\":" + std::to_string(found.generations);
  report += ",\"algorithm\":\"";
  report += AlgorithmName(o.search.algorithm);
  report += "\",\"seed\":" + std::to_string(o.search.seed);
  std::size_t links = problem.links.size();
  if (problem.body) {
    const Document body = problem.TrialStart(found.best);
    links = static_cast<std::size_t>(std::count_if(body.Links.begin(), body.Links.end(),
                                                   [](const Link& l) { return l.InUse == kTrue; }));
  }
  report += ",\"links\":" + std::to_string(links) + "}\n";
  std::FILE* to = o.out == "-" ? stderr : stdout;
  std::fputs(report.c_str(), to);
  if (std::fflush(to) != 0 || std::ferror(to)) {
    std::fprintf(stderr, "%s: cannot write the report\n", program);
    return 1;
  }
  return 0;
}

}  // namespace

int BadUse(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (try --help)\n", program, message.c_str());
  return 2;
}

unsigned ThreadsOf(const EvolveOptions& o) { return o.threads > 0 ? o.threads : HardwareThreads(); }

EvolveProblem ProblemFromBytes(const EvolveOptions& o, const std::string& bytes,
                               std::string* error) {
  Document loaded;  // as a file load into an empty scene: CyclePos 0, LastWallHit 0
  LoadDocument(loaded, bytes);
  EvolveProblem p = MakeProblem(loaded, o.links, o.trial);
  p.singleStep = o.singleStep;
  if (o.search.bodies) {
    auto space = BodySpace::Make(p.trialBase, o.body, o.links);
    if (auto* bad = std::get_if<std::string>(&space)) {
      if (error != nullptr) *error = *bad;
    } else {
      p.body = std::make_shared<const BodySpace>(std::move(std::get<BodySpace>(space)));
    }
  }
  return p;
}

int PrepareEvolve(const char* program, EvolveOptions& o, EvolveStart* start) {
  // The file is read as the window reads it, within the load's bounds, and what it holds
  // is passed on as the scene text of the loaded document (never more than a full scene),
  // which loads into the same document on every process. A task's scene is its body with
  // its course, passed on the same way.
  Document loaded;
  std::string name = o.in;
  if (!o.task.empty()) {
    const auto read = LoadTask(o.task);
    if (const auto* bad = std::get_if<std::string>(&read)) return BadUse(program, *bad);
    const Task& task = std::get<Task>(read);
    if (const auto bad = BuildTaskScene(program, task, loaded)) return BadUse(program, *bad);
    o.trial = task.settings.trial;
    name = o.task;
  } else if (const auto bad = ReadProgramInput(program, o.in, loaded)) {
    return BadUse(program, *bad);
  }
  start->bytes = SceneText(loaded);
  std::string bad;
  start->problem = ProblemFromBytes(o, start->bytes, &bad);
  if (!bad.empty()) return BadUse(program, name + " " + bad);
  if (start->problem.links.empty())
    return BadUse(program, name + (o.links == LinkChoice::Muscles
                                       ? " has no muscle (no link with a strength); try --links all"
                                       : " has no link"));
  if (const BodySpace* body = start->problem.body.get(); body && !body->Valid(body->Seed()))
    return BadUse(program, name +
                               "'s own body breaks the body rules (its links join every "
                               "vertex, no two vertices nearer than 1 px, none below the "
                               "floor or in a block)");
  if (!o.resume.empty()) {
    if (const int status = ReadCheckpoint(program, o.resume, &start->resume)) return status;
    if (const auto why = CheckpointMismatch(*start->resume, OptionsHash(o), Fnv1a64(start->bytes)))
      return BadUse(program, o.resume + " " + *why);
  }
  std::string error;
  for (const std::string* path : {&o.out, &o.log, &o.checkpoint}) {
    if (path->empty() || CanCreateFile(*path, &error)) continue;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  return 0;
}

int RunEvolve(const char* program, const EvolveOptions& o, const EvolveStart& start,
              BatchEvaluator& evaluator) {
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const unsigned long long budget = GenerationsOf(o.search) * GenerationSize(o.search);
  RunRecord record(o, start);
  evaluator.CancelWhen(&StopSignalled());
  SearchControl control;
  if (start.resume) control.resume = &start.resume->state;
  if (!o.checkpoint.empty()) {
    control.checkpointEvery = o.checkpointEvery;
    control.onCheckpoint = [&](const SearchState& state) {
      record.WriteCheckpoint(program, o.checkpoint, state);
    };
  }
  control.stopBefore = [&](unsigned long long generation) {
    return StopSignalled().load() || (o.stopAfter && generation > *o.stopAfter);
  };
  double shown = -1;  // when the progress line was last rewritten
  const auto onGeneration = [&](const GenerationReport& g) {
    record.Row(g, evaluator.ScoredByRank());
    // At most ten times a second, and once at the end.
    const double s = record.seconds();
    if (terminal && (s - shown >= 0.1 || g.evaluations >= budget)) {
      ShowProgress(g, budget, s);
      shown = s;
    }
  };
  SearchResult found;
  try {
    found = Search(start.problem, evaluator, o.search, onGeneration, control);
  } catch (const std::runtime_error& e) {
    if (!start.resume) throw;
    return BadUse(program, o.resume + ": " + e.what());  // islands of another build
  }
  if (terminal) std::fputc('\n', stderr);
  if (found.stopped) return Stopped(program, o, start.problem, found, record);
  return Finished(program, o, start.problem, found, record);
}

int PrintCheckpointStatus(const char* program, const std::string& path) {
  std::optional<Checkpoint> c;
  if (const int status = ReadCheckpoint(program, path, &c)) return status;
  std::printf("generations %llu\nevaluations %llu\nbest %s\nseconds %.3f\nversion %s\n",
              c->state.generations, c->state.evaluations, JsonNumber(c->state.bestScore).c_str(),
              c->seconds, c->version.c_str());
  return 0;
}

}  // namespace velk
