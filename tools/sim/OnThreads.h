#pragma once
// Spreading independent games over threads. The rules keep their game per thread, so every game is
// played whole on one thread.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Pins the calling thread to one core of `cores` for the life of the object, then gives it back the cores
// it had. Without it the threads of one run share the whole set, and on a machine where other programs
// come and go the scheduler now and then stacks two of them on one core while another stands idle.
class PinnedToCore {
 public:
  PinnedToCore(const std::vector<int>& cores, int slot) {
    if (cores.empty() || pthread_getaffinity_np(pthread_self(), sizeof(before), &before) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cores[static_cast<size_t>(slot) % cores.size()], &one);
    pinned = pthread_setaffinity_np(pthread_self(), sizeof(one), &one) == 0;
  }
  ~PinnedToCore() {
    if (pinned) pthread_setaffinity_np(pthread_self(), sizeof(before), &before);
  }
  PinnedToCore(const PinnedToCore&) = delete;
  PinnedToCore& operator=(const PinnedToCore&) = delete;

 private:
  cpu_set_t before{};
  bool pinned = false;
};

// The cores the calling thread may run on, in number order; empty when they cannot be read.
inline std::vector<int> allowedCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

// Runs work(i) for every i in [0, count) on `jobs` threads, the calling thread one of them, each thread on a
// core of its own while there are as many cores as threads.
template <class Work>
void onThreads(int count, int jobs, const Work& work) {
  if (jobs <= 1 || count <= 1) {
    for (int i = 0; i < count; ++i) work(i);
    return;
  }
  const int threads = std::min(jobs, count);
  std::vector<int> cores = allowedCores();
  if (static_cast<int>(cores.size()) < threads) cores.clear();  // more threads than cores: no pinning
  std::atomic<int> next{0};
  auto loop = [&](int slot) {
    const PinnedToCore pin(cores, slot);
    for (int i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed))
      work(i);
  };
  std::vector<std::jthread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(loop, t);
  loop(0);
}
