// Arbitrary bytes as a property list through the engine's reader, the one the sprite atlases and the string
// tables use. Whatever it returns must be bounded by the input: no more values than elements could hold, no
// more text than the input had, nothing below the nesting cut-off, and the same result on a second reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/Files.h"
#include "engine/Value.h"

namespace {

// The smallest element, "<a/>", is four bytes; every value the reader returns comes from its own element.
constexpr size_t kSmallestElement = 4;

struct Extent {
  size_t values = 0;
  size_t textBytes = 0;  // keys and texts
  bool nullBeyondCutoff = true;
};

void fail(const char* what) {
  std::fprintf(stderr, "fuzz_plist: %s\n", what);
  std::abort();
}

void measure(const engine::Value& value, int depth, Extent& extent);

void measureMap(const engine::ValueMap& map, int depth, Extent& extent) {
  for (const auto& [key, value] : map) {
    extent.textBytes += key.size();
    measure(value, depth, extent);
  }
}

// Also reads every leaf through each lenient reader, as the atlases and string tables do.
void measure(const engine::Value& value, int depth, Extent& extent) {
  ++extent.values;
  if (depth > engine::Files::kMaxPlistDepth && !value.isNull()) extent.nullBeyondCutoff = false;
  switch (value.getType()) {
    case engine::Value::Type::Vector:
      for (const engine::Value& item : value.asValueVector()) measure(item, depth + 1, extent);
      return;
    case engine::Value::Type::Map:
      measureMap(value.asValueMap(), depth + 1, extent);
      return;
    case engine::Value::Type::String:
      extent.textBytes += value.asString().size();
      break;
    default:
      break;
  }
  (void)value.asInt();
  (void)value.asInt64();
  (void)value.asDouble();
  (void)value.asBool();
  (void)value.asString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseResourceDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzWriteResourceFile("input.plist", data, size);
  const engine::ValueMap map = engine::Files::getInstance()->readPlistMap("input.plist");
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (!map.empty() && text.find("dict") == std::string_view::npos) fail("a dictionary from text without one");
  if (!map.empty() && text.substr(0, 6) == "bplist") fail("a binary list was read");
  Extent extent;
  measureMap(map, 1, extent);
  if (extent.values > size / kSmallestElement) fail("more values than the input has elements");
  if (extent.textBytes > size) fail("more text than the input");
  if (!extent.nullBeyondCutoff) fail("a value below the nesting cut-off");
  if (engine::Files::plistMapFromText(text) != map) fail("a second reading differs");
  return 0;
}
