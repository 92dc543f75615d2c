// The service's cost per request on a real on-disk store, without the broker: what a pairing and a counted
// result take inside spades-service. The load tool (scripts/online-load) measures the same through mosquitto.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "service/Service.h"

namespace {

struct Fixture {
  Fixture() {
    char dir[] = "/tmp/spades-bench-service-XXXXXX";
    path = std::string(mkdtemp(dir)) + "/service.db";
    std::string error;
    store = Store::open(path, &error);
    service = std::make_unique<Service>(*store, ServiceOptions{}, [](const std::string&) {});
  }
  ~Fixture() {
    service.reset();
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
  }
  std::string path;
  std::unique_ptr<Store> store;
  std::unique_ptr<Service> service;
};

std::string device(int i) { return "spades/up/dev-" + std::to_string(i % 1000); }

// Two searches that pair: the second one writes the match and answers both devices.
void pairing(benchmark::State& state) {
  Fixture f;
  long long now = 1'000'000;
  int i = 0;
  long long match = 0;
  for (auto _ : state) {
    f.service->handle(device(i), R"({"op":"search"})", ++now);
    benchmark::DoNotOptimize(f.service->handle(device(i + 1), R"({"op":"search"})", ++now));
    // Close the match untimed, so the next search of these devices does not give it up.
    state.PauseTiming();
    const std::string m = "m" + std::to_string(++match);
    f.service->handle(device(i), R"({"op":"result","match":")" + m + R"(","win":1,"rating":0})", ++now);
    f.service->handle(device(i + 1), R"({"op":"result","match":")" + m + R"(","win":0,"rating":0})", ++now);
    state.ResumeTiming();
    i += 2;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pairing);

// A whole match as the service sees it: two searches and two agreeing results.
void matchWithResults(benchmark::State& state) {
  Fixture f;
  long long now = 1'000'000;
  int i = 0;
  long long match = 0;
  for (auto _ : state) {
    f.service->handle(device(i), R"({"op":"search"})", ++now);
    f.service->handle(device(i + 1), R"({"op":"search"})", ++now);
    const std::string m = "m" + std::to_string(++match);
    f.service->handle(device(i), R"({"op":"result","match":")" + m + R"(","win":1,"rating":0})", ++now);
    benchmark::DoNotOptimize(
        f.service->handle(device(i + 1), R"({"op":"result","match":")" + m + R"(","win":0,"rating":0})", ++now));
    i += 2;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(matchWithResults);

}  // namespace
