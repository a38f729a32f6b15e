// Path costs: point and rotation queries on a stage-sized path (each well under 1 µs and
// allocation-free), the component's world-space access, and building the vertex table.
#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/motion/PathCreator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::BezierPath;
using engine::EndOfPathInstruction;

// About 3 km of winding street in 30 curved segments, as a long stage has.
std::vector<BezierPath::ControlPoint> StagePoints() {
  std::vector<BezierPath::ControlPoint> points;
  for (int i = 0; i <= 30; ++i) {
    float x = (i % 2 == 0) ? 0.0f : 40.0f;
    float z = 100.0f * static_cast<float>(i);
    points.push_back({{x, 0.0f, z}, {0.0f, 0.0f, -35.0f}, {0.0f, 0.0f, 35.0f}});
  }
  return points;
}

BezierPath StagePath() {
  BezierPath path;
  path.Build(StagePoints(), false, 1.0f);
  return path;
}

void BM_PathPointAtDistance(benchmark::State& state) {
  BezierPath path = StagePath();
  const float length = path.GetLength();
  float d = 0.0f;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetPointAtDistance(d, EndOfPathInstruction::STOP));
    d += 7.31f;
    if (d > length * 1.2f) d -= length * 1.2f;
  }
  meter.Finish();
}
BENCHMARK(BM_PathPointAtDistance);

void BM_PathRotationAtDistance(benchmark::State& state) {
  BezierPath path = StagePath();
  const float length = path.GetLength();
  float d = 0.0f;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetRotationAtDistance(d, EndOfPathInstruction::LOOP));
    d += 7.31f;
    if (d > length * 2.5f) d -= length * 2.5f;
  }
  meter.Finish();
}
BENCHMARK(BM_PathRotationAtDistance);

// The runner's per-frame use: the component's path (with its has-it-moved check), a point
// and a rotation.
void BM_PathCreatorRunnerFrame(benchmark::State& state) {
  engine::Engine engine;
  auto* creator = engine.GetScene().CreateObject("Stage")->AddComponent<engine::PathCreator>();
  creator->SetControlPoints(StagePoints());
  const float length = creator->GetPath().GetLength();
  float d = 0.0f;
  bench::AllocationMeter meter(state);
  for (auto _ : state) {
    const BezierPath& path = creator->GetPath();
    benchmark::DoNotOptimize(path.GetPointAtDistance(d, EndOfPathInstruction::STOP));
    benchmark::DoNotOptimize(path.GetRotationAtDistance(d, EndOfPathInstruction::STOP));
    d += 1.0f;
    if (d > length) d = 0.0f;
  }
  meter.Finish();
}
BENCHMARK(BM_PathCreatorRunnerFrame);

void BM_PathBuildStage(benchmark::State& state) {
  std::vector<BezierPath::ControlPoint> points = StagePoints();
  BezierPath path;
  for (auto _ : state) {
    path.Build(points, false, 1.0f);
    benchmark::DoNotOptimize(path.GetLength());
  }
}
BENCHMARK(BM_PathBuildStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
