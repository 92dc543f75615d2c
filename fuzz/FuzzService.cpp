// Arbitrary request sequences through the service's logic on a fresh in-memory store. Each line of the input is
// one message: its first byte picks the sending device (or, for 4, takes the topic from the line up to a space),
// its second moves the clock on by that many tenths of a second (the service's timers run then), the rest is the
// payload. Whatever arrives, every answer goes to a device's own topic as a well-formed document, no rating is
// negative, and the store never refuses a change (a refused change means a result counted twice or a broken
// match).
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "service/Service.h"

namespace {

bool failed = false;

void check(const std::vector<Outgoing>& out) {
  static const std::set<std::string> kJsonKinds{"account", "opponent", "match", "leaderboard", "last-tournament"};
  for (const Outgoing& o : out) {
    constexpr std::string_view kDown = "spades/down/";
    if (o.topic.rfind(kDown, 0) != 0) abort();
    const std::string rest = o.topic.substr(kDown.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos || !Service::isValidIdentity(rest.substr(0, slash))) abort();
    const std::string kind = rest.substr(slash + 1);
    if (kind == "state") {
      if (o.payload != "1" && o.payload != "3") abort();
    } else if (kind == "deleted") {
      if (o.payload != "true") abort();
    } else if (kJsonKinds.count(kind) != 0) {
      cJSON* doc = cJSON_Parse(o.payload.c_str());
      if (!cJSON_IsObject(doc)) abort();
      const cJSON* rating = cJSON_GetObjectItemCaseSensitive(doc, "rating");
      if (rating != nullptr && (!cJSON_IsNumber(rating) || rating->valuedouble < 0)) abort();
      cJSON_Delete(doc);
    } else {
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::unique_ptr<Store> store = Store::open(":memory:", &error);
  if (!store) abort();
  Service service(*store, ServiceOptions{2'000, 20'000}, [](const std::string& line) {
    if (line.rfind("store error", 0) == 0) failed = true;
  });
  static const char* const kDevices[] = {"dev-a", "dev-b", "dev-c", "dev-d"};
  long long now = 1'000'000;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.size() < 2) continue;
    const auto sender = static_cast<uint8_t>(line[0]) % 5;
    now += static_cast<uint8_t>(line[1]) * 100LL;
    line.remove_prefix(2);
    std::string topic;
    if (sender < 4) {
      topic = std::string("spades/up/") + kDevices[sender];
    } else {
      const size_t space = line.find(' ');
      topic = std::string(line.substr(0, space));
      line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    }
    check(service.tick(now));
    check(service.handle(topic, line, now));
    if (failed) abort();
  }
  return 0;
}
