#include "engine/Files.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {

namespace {

Files* instance = nullptr;

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool isRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool readWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Property list elements -----------------------------------------------------------------------

// All text of an element, so entities, CDATA sections and whitespace-only strings survive.
std::string elementText(const pugi::xml_node& element) {
  std::string text;
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

std::string_view trimmed(std::string_view text) {
  const char* spaces = " \t\r\n";
  const size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(spaces);
  return text.substr(first, last - first + 1);
}

Value integerValue(const std::string& text) {
  std::string_view digits = trimmed(text);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    value = (!digits.empty() && digits.front() == '-') ? std::numeric_limits<int64_t>::min()
                                                       : std::numeric_limits<int64_t>::max();
  } else if (result.ec != std::errc()) {
    // Not an integer as written ("1.5", "1e3"): keep what the leading number says.
    return Value(Value(text).asInt64());
  }
  return Value(static_cast<long long>(value));
}

Value plistValue(const pugi::xml_node& element, int depth);

pugi::xml_node nextElement(pugi::xml_node node) {
  do {
    node = node.next_sibling();
  } while (node && node.type() != pugi::node_element);
  return node;
}

ValueMap plistDict(const pugi::xml_node& dict, int depth) {
  ValueMap map;
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    const pugi::xml_node value = nextElement(key);
    if (!value || std::string_view(value.name()) == "key") continue;  // a key without a value
    map[elementText(key)] = plistValue(value, depth + 1);
  }
  return map;
}

Value plistValue(const pugi::xml_node& element, int depth) {
  if (depth > Files::kMaxPlistDepth) return Value();
  const std::string_view name = element.name();
  if (name == "dict") return Value(plistDict(element, depth));
  if (name == "array") {
    ValueVector items;
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() == pugi::node_element) items.push_back(plistValue(child, depth + 1));
    }
    return Value(std::move(items));
  }
  if (name == "string" || name == "date" || name == "data") return Value(elementText(element));
  if (name == "integer") return integerValue(elementText(element));
  if (name == "real") return Value(Value(elementText(element)).asDouble());
  if (name == "true") return Value(true);
  if (name == "false") return Value(false);
  return Value();
}

}  // namespace

Files* Files::getInstance() {
  if (instance == nullptr) instance = new Files();
  return instance;
}

void Files::destroyInstance() {
  delete instance;
  instance = nullptr;
}

void Files::setResourceRoot(const std::string& dir) { resourceRoot_ = dir; }

void Files::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

std::string Files::findFile(const std::string& name) const {
  if (name.empty()) return {};
  if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
  for (const std::string& path : searchPaths_) {
    const std::string dir = isAbsolute(path) ? path : joinPath(resourceRoot_, path);
    const std::string candidate = joinPath(dir, name);
    if (isRegularFile(candidate)) return candidate;
  }
  const std::string underRoot = joinPath(resourceRoot_, name);
  return isRegularFile(underRoot) ? underRoot : std::string();
}

std::string Files::fullPathFor(const std::string& name) const {
  std::string path = findFile(name);
  if (path.empty() && notifyMissingFiles_) std::fprintf(stderr, "Files: no file named \"%s\"\n", name.c_str());
  return path;
}

bool Files::fileExists(const std::string& name) const { return !findFile(name).empty(); }

std::vector<uint8_t> Files::readBytes(const std::string& name) const {
  const std::string path = fullPathFor(name);
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {};
  return bytes;
}

std::string Files::readText(const std::string& name) const {
  const std::string path = fullPathFor(name);
  std::string text;
  if (path.empty() || !readWholeFile(path, text)) return {};
  return text;
}

ValueMap Files::readPlistMap(const std::string& name) const { return plistMapFromText(readText(name)); }

ValueMap Files::plistMapFromText(std::string_view xml) {
  if (xml.empty() || xml.substr(0, 6) == "bplist") return {};
  pugi::xml_document document;
  // ws_pcdata_single keeps "<string> </string>" as one space while still dropping the
  // indentation between elements.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  if (!result) return {};
  pugi::xml_node top = document.document_element();
  if (std::string_view(top.name()) == "plist")
    top = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
  if (!top || std::string_view(top.name()) != "dict") return {};
  return plistDict(top, 0);
}

void Files::setWritablePath(const std::string& dir) {
  writablePath_ = dir;
  if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

}  // namespace engine
