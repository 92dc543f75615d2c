// Games spread over threads: every index done once, each thread held to a core of its own while there are
// enough cores, and the caller given its cores back afterwards.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "OnThreads.h"

namespace {

int coresOfThisThread() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0) return -1;
  return CPU_COUNT(&set);
}

TEST(OnThreads, EveryIndexOnceEachThreadOnACoreOfItsOwn) {
  const std::vector<int> before = allowedCores();
  if (before.size() < 2) GTEST_SKIP() << "needs two cores";
  std::mutex lock;
  std::vector<int> done(200, 0);
  std::map<std::thread::id, std::vector<int>> coresSeen;  // per thread: its core count at each index
  onThreads(static_cast<int>(done.size()), 2, [&](int i) {
    const int cores = coresOfThisThread();
    // Long enough that the helper thread takes indexes too.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const std::lock_guard<std::mutex> hold(lock);
    ++done[static_cast<size_t>(i)];
    coresSeen[std::this_thread::get_id()].push_back(cores);
  });
  for (size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], 1) << "index " << i;
  EXPECT_EQ(coresSeen.size(), 2u);
  for (const auto& [thread, counts] : coresSeen)
    for (int c : counts) EXPECT_EQ(c, 1);
  EXPECT_EQ(allowedCores(), before);
  EXPECT_EQ(coresOfThisThread(), static_cast<int>(before.size()));
}

TEST(OnThreads, MoreThreadsThanCoresRunUnpinned) {
  const std::vector<int> cores = allowedCores();
  ASSERT_FALSE(cores.empty());
  const int jobs = static_cast<int>(cores.size()) + 1;
  std::mutex lock;
  std::vector<int> counts;
  std::vector<int> done(static_cast<size_t>(jobs) * 20, 0);
  onThreads(static_cast<int>(done.size()), jobs, [&](int i) {
    const int seen = coresOfThisThread();
    const std::lock_guard<std::mutex> hold(lock);
    ++done[static_cast<size_t>(i)];
    counts.push_back(seen);
  });
  for (int d : done) EXPECT_EQ(d, 1);
  for (int c : counts) EXPECT_EQ(c, static_cast<int>(cores.size()));
}

}  // namespace
