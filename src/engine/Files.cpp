#include "engine/Files.h"

#include <sys/stat.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cerrno>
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

// The writable path without its closing "/" (it always has one), as the system calls take it.
std::string withoutSlash(const std::string& dir) { return dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir; }

std::string linkTextOf(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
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
  const std::lock_guard<std::mutex> lock(writableMutex_);
  writablePath_ = dir;
  if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
  writableOrigin_ = WritableOrigin{};
  if (writablePath_.empty()) return;
  const std::string path = withoutSlash(writablePath_);
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return;
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return;
  writableOrigin_.known = true;
  if (S_ISLNK(entry.st_mode)) writableOrigin_.linkTarget = linkTextOf(path);
  writableOrigin_.owner = target.st_uid;
  writableOrigin_.mode = target.st_mode & 07777;
}

Files::WritableDir Files::prepareWritablePath() {
  const std::lock_guard<std::mutex> lock(writableMutex_);
  const WritableDir found = checkWritablePath();
  if (!writableOrigin_.known && found == WritableDir::Ready && !writablePath_.empty()) {
    // Made since by someone else for us: from now on it is ours to keep, as if it had been there at the start.
    struct stat entry {};
    if (::lstat(withoutSlash(writablePath_).c_str(), &entry) == 0) {
      writableOrigin_.known = true;
      writableOrigin_.owner = entry.st_uid;
      writableOrigin_.mode = entry.st_mode & 07777;
    }
  }
  if (found != WritableDir::Absent || !writableOrigin_.known) return found;
  // Only a real directory is made again: one reached through a link lives where the link pointed, and a new
  // directory in the link's place would split the documents in two.
  if (!writableOrigin_.linkTarget.empty()) return WritableDir::CannotMake;
  return makeWritablePathAgain();
}

Files::WritableDir Files::checkWritablePath() const {
  if (writablePath_.empty()) return WritableDir::Ready;
  const std::string path = withoutSlash(writablePath_);
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return errno == ENOENT ? WritableDir::Absent : WritableDir::CannotMake;
  // Whatever came since a path that was missing at the start: a directory of the program's user is taken
  // over, as the first save would have found it had it been there.
  if (!writableOrigin_.known) {
    return S_ISDIR(entry.st_mode) && entry.st_uid == ::geteuid() ? WritableDir::Ready : WritableDir::NotOurs;
  }
  if (S_ISLNK(entry.st_mode)) {
    // A link that was not there at the start, or that points elsewhere now, may lead anywhere.
    if (writableOrigin_.linkTarget.empty() || linkTextOf(path) != writableOrigin_.linkTarget) {
      return WritableDir::NotOurs;
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return WritableDir::CannotMake;
    if (!S_ISDIR(target.st_mode) || target.st_uid != writableOrigin_.owner) return WritableDir::NotOurs;
    return WritableDir::Ready;
  }
  if (!writableOrigin_.linkTarget.empty()) return WritableDir::NotOurs;
  if (!S_ISDIR(entry.st_mode) || entry.st_uid != writableOrigin_.owner) return WritableDir::NotOurs;
  return WritableDir::Ready;
}

Files::WritableDir Files::makeWritablePathAgain() {
  const std::string path = withoutSlash(writablePath_);
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) == 0 || errno != ENOENT) return WritableDir::CannotMake;
  // The parents as the program's start makes them; the directory itself with the mode it had.
  std::error_code error;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  // Whatever took the name since the check is judged by the next try.
  if (::mkdir(path.c_str(), writableOrigin_.mode) != 0) return WritableDir::CannotMake;
  // The mask of the process may have taken bits away from the mode asked for.
  ::chmod(path.c_str(), writableOrigin_.mode);
  if (::lstat(path.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode)) return WritableDir::CannotMake;
  writableOrigin_.owner = entry.st_uid;
  ++writablePathRemakes_;
  return WritableDir::MadeAgain;
}

uint64_t Files::getWritablePathRemakes() const {
  const std::lock_guard<std::mutex> lock(writableMutex_);
  return writablePathRemakes_;
}

bool Files::hasLostWritablePath() const {
  const std::lock_guard<std::mutex> lock(writableMutex_);
  return writableOrigin_.known && checkWritablePath() == WritableDir::Absent;
}

bool Files::isInWritablePath(const std::string& path) const {
  const std::lock_guard<std::mutex> lock(writableMutex_);
  if (writablePath_.empty() || path.size() <= writablePath_.size()) return false;
  if (path.compare(0, writablePath_.size(), writablePath_) != 0) return false;
  return path.find('/', writablePath_.size()) == std::string::npos;
}

bool Files::prepareToWrite(const std::string& path) {
  if (!isInWritablePath(path)) return true;
  const WritableDir dir = prepareWritablePath();
  return canWriteInto(dir) || dir == WritableDir::Absent;
}

}  // namespace engine
