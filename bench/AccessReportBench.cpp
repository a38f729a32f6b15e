// A frame while the daily access report and an analytics batch are in flight to a server that
// accepted the connection and has not answered: the frame polls the network without waiting
// and allocates nothing beyond the requests themselves (made before the timed loop).
#include "AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PublisherServer.h"
#include "publisher/access/Tollbeam.h"
#include "publisher/events/EventsManager.h"
#include "support/LoopbackSocket.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

void BM_FrameWithReportsInFlight(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "snatch-street-bench-XXXXXX").string();
  std::string folder = mkdtemp(pattern.data()) ? pattern : std::string(".");
  engine::DataDirectory::Set(folder);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  testing_support::LoopbackSocket server(true);  // accepts, never answers
  engine::PublisherServer::SetBaseUrl(server.BaseUrl());
  {
    engine::Engine engine;
    auto* manager = engine.GetScene().CreateObject("EventsManager")->AddComponent<publisher::EventsManager>();
    publisher::Tollbeam::initialize();
    while (!manager->Tracker().IsReady()) engine.Step(0.0f);
    manager->TryStage(1, "Stage");
    engine::AnalyticsService::Current().Flush();
    engine.Step(1.0f / 60.0f);
    bench::AllocationMeter meter(state);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    meter.Finish();
    state.counters["in flight"] = static_cast<double>(engine::HttpClient::Current().PendingCount());
    publisher::Tollbeam::Shutdown();
  }
  engine::PublisherServer::SetBaseUrl("");
  std::error_code error;
  if (folder != ".") std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_FrameWithReportsInFlight)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
