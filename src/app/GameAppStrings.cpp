// The localised texts of the current language, by id.
#include "app/GameApp.h"

#include <algorithm>
#include "engine/Files.h"
#include "engine/Value.h"
#include "storage/Language.h"
#include "storage/Profile.h"

std::vector<std::string> GameApp::texts;

std::string GameApp::unescapeString(const std::string& raw) {
  // Text with neither marker is returned unchanged, so the copying loop runs only when something
  // must be altered.
  if (raw.find("\\n") == std::string::npos && raw.find('#') == std::string::npos) return raw;
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '#') continue;
    // The bounds check keeps a backslash that ends the text as it is; "a#b\nc" gives "ab", a line
    // break, then "c".
    if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
      out += '\n';
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

void GameApp::loadStrings() {
  texts.clear();
  // A stored code without a table ("xx", "FR", "") shows English; the profile keeps its code.
  const Language* language = Language::byCode(Profile::lang);
  const std::string code = language != nullptr ? language->code : Language::english().code;
  const engine::ValueMap table = engine::Files::getInstance()->readPlistMap("strings_" + code + ".plist");
  const auto it = table.find("Strings");
  if (it == table.end()) return;
  // An element's position becomes its id, so even empty elements must be pushed to keep later ids
  // in step.
  for (const engine::Value& element : it->second.asValueVector()) texts.push_back(unescapeString(element.asString()));
}

std::string GameApp::str(int id) {
  if (id < 0 || static_cast<size_t>(id) >= texts.size()) return "???";
  return texts[static_cast<size_t>(id)];
}

std::string GameApp::filled(int id, std::initializer_list<std::string> values) {
  std::string text = str(id);
  for (const std::string& value : values) {
    const size_t s = text.find("%s");
    const size_t d = text.find("%d");
    // npos is the largest size_t, so min picks the earlier placeholder, or the only one present;
    // surplus values are dropped below.
    const size_t at = std::min(s, d);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
  }
  return text;
}
