// The four languages of the string tables, in the order the options dialog cycles through them.
#include <iterator>

#include "storage/Profile.h"

namespace {

struct Language {
  const char* code;
  int32_t type;  // the engine's language number
};

const Language kLanguages[] = {{"en", 0}, {"fr", 2}, {"es", 5}, {"de", 4}};

}  // namespace

void Profile::nextLang() {
  const size_t count = std::size(kLanguages);
  for (size_t i = 0; i < count; ++i) {
    if (lang == kLanguages[i].code) {
      const Language& next = kLanguages[(i + 1) % count];
      lang = next.code;
      langType = next.type;
      return;
    }
  }
  lang = kLanguages[0].code;
  langType = kLanguages[0].type;
}

bool Profile::useSystemFont() { return lang == "ja" || lang == "ko" || lang == "zh-tw"; }

int32_t Profile::getLangTypeByString(const std::string& code) {
  for (const Language& language : kLanguages) {
    if (code == language.code) return language.type;
  }
  return 0;
}
