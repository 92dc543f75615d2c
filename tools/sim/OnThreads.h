#pragma once
// Spreading independent games over threads. The rules keep their game per thread, so every game is
// played whole on one thread.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Runs work(i) for every i in [0, count) on `jobs` threads, the calling thread one of them.
template <class Work>
void onThreads(int count, int jobs, const Work& work) {
  if (jobs <= 1 || count <= 1) {
    for (int i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<int> next{0};
  auto loop = [&] {
    for (int i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed))
      work(i);
  };
  std::vector<std::jthread> helpers;
  for (int t = 1; t < std::min(jobs, count); ++t) helpers.emplace_back(loop);
  loop();
}
