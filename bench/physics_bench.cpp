// Benchmark of the physics step on the shared full scene (tests/shared/full.velk): 200
// vertices and 200 links, every slot live, 20 wheels, every fifth link a muscle; the same
// scene that velk-sim --bench runs. Then the optimiser's work: candidates that share a bot
// cut from it and differ in their muscles, stepped one by one or together in lanes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/batch_physics.h"
#include "core/model.h"
#include "core/physics.h"
#include "support/shared_scenes.h"

namespace velk {
namespace {

bool Finite(const Scene& s) {
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = s.doc.Vertices[i];
    if (!std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.MomentX) ||
        !std::isfinite(v.MomentY))
      return false;
  }
  return true;
}

void BM_CyclePhysicsFullScene(benchmark::State& state) {
  const Scene start = LoadSharedScene(kFullScene);
  Scene s = start;
  const PhysicsInputs in{};
  long steps = 0;
  for (auto _ : state) {
    Cycle_Physics(s.doc, in);
    benchmark::ClobberMemory();
    // Start over now and then, outside the timed region, so that a long run keeps
    // measuring a moving scene rather than one that has come to rest.
    if (++steps % 20000 == 0) {
      state.PauseTiming();
      if (!Finite(s)) state.SkipWithError("scene became non-finite");
      s = start;
      state.ResumeTiming();
    }
  }
  if (!Finite(s)) state.SkipWithError("scene became non-finite");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CyclePhysicsFullScene);

// The first n vertices of the full scene with every link among them (9 links for 10
// vertices, 19 for 20, 50 for 50, 100 for 100): small bots as the optimiser runs them.
Scene CutScene(int n) {
  Scene s = LoadSharedScene(kFullScene);
  for (int i = n + 1; i <= MaxVertices; ++i) s.doc.Vertices[i].InUse = kFalse;
  for (int k = 1; k <= MaxLinks; ++k) {
    Link& l = s.doc.Links[k];
    if (l.id1 > n || l.id2 > n) l.InUse = kFalse;
  }
  return s;
}

// Steps in runs of 1000, as a trial runs them: the cost per step should follow the number
// of live objects (items are steps).
void BM_RunStepsBot(benchmark::State& state) {
  const Scene start = CutScene(static_cast<int>(state.range(0)));
  Scene s = start;
  const PhysicsInputs in{};
  long runs = 0;
  for (auto _ : state) {
    RunSteps(s.doc, 1000, in);
    benchmark::ClobberMemory();
    if (++runs % 20 == 0) {
      state.PauseTiming();
      if (!Finite(s)) state.SkipWithError("scene became non-finite");
      s = start;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RunStepsBot)
    ->ArgName("vertices")
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200);

// The optimiser's candidates: n candidates of the bot of the first `vertices` vertices,
// each with its own muscle timings, half-widths and strengths (fixed seed), run as a trial
// runs them (ceiling on, side walls and Auto Reverse off, the 640 x 341 view).
std::vector<Document> Candidates(int vertices, int n) {
  const Scene bot = CutScene(vertices);
  std::mt19937 rng(15);
  std::vector<Document> c;
  for (int k = 0; k < n; ++k) {
    Document d = bot.doc;
    d.EditMode = SimulateMode;
    for (Link& l : d.Links) {
      if (l.InUse != kTrue) continue;
      l.timing = static_cast<std::int16_t>(rng() % 201);
      l.pspan = static_cast<std::int16_t>(10 + rng() % 60);
      l.stren = static_cast<float>(static_cast<int>(rng() % 61) - 30);
    }
    c.push_back(d);
  }
  return c;
}

PhysicsInputs CandidateInputs() {
  PhysicsInputs in;
  in.walls = false;
  in.autoReverse = false;
  return in;
}

bool FiniteDocs(const std::vector<Document>& docs) {
  for (const Document& d : docs)
    for (const Vertex& v : d.Vertices)
      if (v.InUse == kTrue && !(std::isfinite(v.X) && std::isfinite(v.Y))) return false;
  return true;
}

// Candidate-steps one candidate at a time: runs of 1000 steps, the candidates in turn
// (items are candidate-steps).
void BM_CandidateStepsSingle(benchmark::State& state) {
  const std::vector<Document> start = Candidates(static_cast<int>(state.range(0)), 16);
  std::vector<Document> docs = start;
  const PhysicsInputs in = CandidateInputs();
  std::size_t next = 0;
  long runs = 0;
  for (auto _ : state) {
    RunSteps(docs[next], 1000, in);
    benchmark::ClobberMemory();
    next = (next + 1) % docs.size();
    if (++runs % 320 == 0) {
      state.PauseTiming();
      if (!FiniteDocs(docs)) state.SkipWithError("a candidate became non-finite");
      docs = start;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  // One candidate's state is its document.
  state.counters["lane_bytes"] = sizeof(Document);
  state.counters["document_bytes"] = sizeof(Document);
}
BENCHMARK(BM_CandidateStepsSingle)->ArgName("vertices")->Arg(10)->Arg(20)->Arg(50);

// The same candidate-steps with `lanes` candidates advanced together by the batch step
// with the widest instruction set this processor runs (items are candidate-steps).
void BM_CandidateStepsBatch(benchmark::State& state) {
  const int lanes = static_cast<int>(state.range(1));
  const std::vector<Document> start = Candidates(static_cast<int>(state.range(0)), lanes);
  PhysicsBatch batch;
  if (!batch.Load(start)) state.SkipWithError("candidates of different topologies");
  const PhysicsInputs in = CandidateInputs();
  long runs = 0;
  for (auto _ : state) {
    batch.Run(1000, std::span<const PhysicsInputs>(&in, 1));
    benchmark::ClobberMemory();
    if (++runs % 20 == 0) {
      state.PauseTiming();
      std::vector<Document> now = start;
      for (int k = 0; k < lanes; ++k) batch.StoreLane(k, now[k]);
      if (!FiniteDocs(now)) state.SkipWithError("a candidate became non-finite");
      batch.Load(start);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000 * lanes);
  state.SetLabel(BatchIsaName(BestBatchIsa()));
  // The batch's state per lane (what a step reads and writes, scratch included) beside the
  // size of a document.
  state.counters["lane_bytes"] = static_cast<double>(batch.bytes()) / batch.padded();
  state.counters["document_bytes"] = sizeof(Document);
}
BENCHMARK(BM_CandidateStepsBatch)
    ->ArgNames({"vertices", "lanes"})
    ->ArgsProduct({{10, 20, 50}, {8, 16, 32, 64}});

}  // namespace
}  // namespace velk

BENCHMARK_MAIN();
