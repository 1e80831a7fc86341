#include "run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "evolve/text_file.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "task/task.h"

namespace velk {
namespace {

// One row of the log: generation, evaluations, best, mean, seconds. Every column but the
// seconds has the same text in every run of the same input, options and seed.
std::string LogRow(const GenerationReport& g, double seconds) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.3f", seconds);
  return std::to_string(g.generation) + "," + std::to_string(g.evaluations) + "," +
         JsonNumber(g.best) + "," + JsonNumber(g.mean) + "," + secs + "\n";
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

}  // namespace

int BadUse(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (try --help)\n", program, message.c_str());
  return 2;
}

unsigned ThreadsOf(const EvolveOptions& o) { return o.threads > 0 ? o.threads : HardwareThreads(); }

EvolveProblem ProblemFromBytes(const EvolveOptions& o, const std::string& bytes) {
  Document loaded;  // as a file load into an empty scene: CyclePos 0, LastWallHit 0
  LoadDocument(loaded, bytes);
  EvolveProblem p = MakeProblem(loaded, o.links, o.trial);
  p.singleStep = o.singleStep;
  return p;
}

int PrepareEvolve(const char* program, EvolveOptions& o, std::string* bytes,
                  EvolveProblem* problem) {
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
  std::string error;
  *bytes = SceneText(loaded);
  *problem = ProblemFromBytes(o, *bytes);
  if (problem->links.empty())
    return BadUse(program, name + (o.links == LinkChoice::Muscles
                                       ? " has no muscle (no link with a strength); try --links all"
                                       : " has no link"));
  for (const std::string* path : {&o.out, &o.log}) {
    if (path->empty() || CanCreateFile(*path, &error)) continue;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  return 0;
}

int RunEvolve(const char* program, const EvolveOptions& o, const EvolveProblem& problem,
              BatchEvaluator& evaluator) {
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const unsigned long long budget = GenerationsOf(o.search) * GenerationSize(o.search);
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::string log = "generation,evaluations,best,mean,seconds\n";
  double shown = -1;  // when the progress line was last rewritten
  const SearchResult found = Search(problem, evaluator, o.search, [&](const GenerationReport& g) {
    const double s = seconds();
    log += LogRow(g, s);
    // At most ten times a second, and once at the end.
    if (terminal && (s - shown >= 0.1 || g.evaluations >= budget)) {
      ShowProgress(g, budget, s);
      shown = s;
    }
  });
  if (terminal) std::fputc('\n', stderr);

  // The best candidate's trial once more, for the measures beside its score.
  const TrialResult best = problem.Run(found.best);
  std::string error;
  if (!o.log.empty() && !SaveText(o.log, log, &error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  if (!SaveText(o.out, problem.ResultText(found.best), &error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  std::string report(1, '{');
  report += ReportFields(o.trial, best);
  report += ",\"evaluations\":" + std::to_string(found.evaluations);
  report += ",\"generations\":" + std::to_string(found.generations);
  report += ",\"algorithm\":\"";
  report += AlgorithmName(o.search.algorithm);
  report += "\",\"seed\":" + std::to_string(o.search.seed);
  report += ",\"links\":" + std::to_string(problem.links.size()) + "}\n";
  std::FILE* to = o.out == "-" ? stderr : stdout;
  std::fputs(report.c_str(), to);
  if (std::fflush(to) != 0 || std::ferror(to)) {
    std::fprintf(stderr, "%s: cannot write the report\n", program);
    return 1;
  }
  return 0;
}

}  // namespace velk
