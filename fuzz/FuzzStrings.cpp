// Arbitrary bytes as the current language's string table through the app's loader, then every id looked up.
// Each text must be its table element with every backslash-n turned into a line break and no "#" left
// (checked against a reading of its own, by splitting and joining), and ids beyond the table give "???".
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Value.h"
#include "storage/Profile.h"

namespace {

void fail(const char* what, size_t id) {
  std::fprintf(stderr, "fuzz_strings: %s (id %zu)\n", what, id);
  std::abort();
}

// The element as shown: the pieces between escaped line breaks, without their "#", joined by line breaks.
std::string shown(const std::string& raw) {
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t escape = raw.find("\\n", start);
    const std::string_view piece = std::string_view(raw).substr(start, escape - start);
    for (char c : piece)
      if (c != '#') out += c;
    if (escape == std::string::npos) return out;
    out += '\n';
    start = escape + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseResourceDirectory();
  Profile::lang = "en";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzWriteResourceFile("strings_" + Profile::lang + ".plist", data, size);
  GameApp::texts = {"left over from the last table"};
  GameApp::loadStrings();

  const engine::ValueMap table =
      engine::Files::plistMapFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto strings = table.find("Strings");
  static const engine::ValueVector kNoElements;
  const engine::ValueVector& elements = strings == table.end() ? kNoElements : strings->second.asValueVector();
  if (GameApp::texts.size() != elements.size()) fail("the table does not have one text per element", 0);

  for (size_t id = 0; id < elements.size(); ++id) {
    if (GameApp::str(static_cast<int>(id)) != shown(elements[id].asString()))
      fail("a text differs from its element", id);
  }
  for (int beyond : {-1, static_cast<int>(elements.size()), INT_MAX}) {
    if (GameApp::str(beyond) != "???") fail("an id beyond the table has a text", elements.size());
  }
  return 0;
}
