// The profile's language: the cycle of the options dialog and the engine's number of a code.
#include "storage/Language.h"
#include "storage/Profile.h"

void Profile::nextLang() {
  const std::span<const Language> languages = Language::all();
  const Language* next = &Language::english();
  for (size_t i = 0; i < languages.size(); ++i) {
    if (lang == languages[i].code) next = &languages[(i + 1) % languages.size()];
  }
  lang = next->code;
  langType = next->langType();
}

bool Profile::useSystemFont() { return lang == "ja" || lang == "ko" || lang == "zh-tw"; }

int32_t Profile::getLangTypeByString(const std::string& code) {
  const Language* language = Language::byCode(code);
  return language != nullptr ? language->langType() : 0;
}
