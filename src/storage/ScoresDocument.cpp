// The common document reader and writer of both stores: every failure becomes an "ErrorSave" event with the
// file name and a reason, every write is read back and parsed once to check it, and a document that failed to
// load is copied aside before the first write that would replace it. A failure that lasts (a full disk, a
// directory that cannot be made again) is reported once, not at every retry of the pending save.
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/Files.h"
#include "engine/Json.h"
#include "platform/PlatformCalls.h"
#include "storage/AtomicFile.h"
#include "storage/Scores.h"

namespace {

const char kErrorSave[] = "ErrorSave";

std::string writablePathOf(const std::string& name) { return engine::Files::getInstance()->getWritablePath() + name; }

// The names whose present file holds bytes no load could use. Both stores reach it, each under its own mutex.
std::mutex damagedMutex;
std::set<std::string> damagedNames;

// The failures reported since each document was last written, as "name|reason".
std::mutex reportedMutex;
std::set<std::string> reportedFailures;

// A file that cannot be sized counts as small here; reading it then tells whether it is usable.
bool isLargerThanADocument(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size > Scores::kMaxDocumentBytes;
}

// The parsed document of a file that exists, or null with the reason logged.
std::unique_ptr<engine::JsonDoc> readDocument(const std::string& name, const std::string& path) {
  // Checked before reading: a runaway file must cost neither the memory nor the parse at every launch.
  if (isLargerThanADocument(path)) {
    systemLogEvent(kErrorSave, name, "load text.too large");
    return nullptr;
  }
  const std::string text = Scores::getDataFromFile(path);
  if (text.empty()) {
    systemLogEvent(kErrorSave, name, "load text.empty");
    return nullptr;
  }
  std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(text);
  if (!doc) {
    systemLogEvent(kErrorSave, name, "load json = NULL");
    return nullptr;
  }
  // Every store is an object of named fields; a bare list or number holds none of them.
  if (!doc->root().isObject()) {
    systemLogEvent(kErrorSave, name, "load json not object");
    return nullptr;
  }
  return doc;
}

}  // namespace

std::unique_ptr<engine::JsonDoc> Scores::load(const std::string& name, std::mutex& mutex) {
  std::lock_guard<std::mutex> lock(mutex);
  return loadAndUnparse(name);
}

std::unique_ptr<engine::JsonDoc> Scores::loadVersioned(const std::string& name, std::mutex& mutex, int32_t newest,
                                                       const char* mismatch) {
  std::unique_ptr<engine::JsonDoc> doc = load(name, mutex);
  if (!doc) return doc;
  int32_t version = 0;
  getIntFromJson(doc->root(), "version", 0, version);
  // Read all the same: a newer build's document keeps the fields this one knows.
  if (static_cast<uint32_t>(version) > static_cast<uint32_t>(newest))
    systemLogEvent(kErrorSave, mismatch, std::to_string(version) + " != " + std::to_string(newest));
  return doc;
}

std::unique_ptr<engine::JsonDoc> Scores::loadAndUnparse(const std::string& name) { return loadSave(name); }

std::unique_ptr<engine::JsonDoc> Scores::loadSave(const std::string& name) {
  const std::string path = writablePathOf(name);
  // No file is the normal first start, not a failure, and leaves nothing to keep.
  if (!engine::Files::getInstance()->fileExists(path)) {
    setDamaged(name, false);
    return nullptr;
  }
  std::unique_ptr<engine::JsonDoc> doc = readDocument(name, path);
  setDamaged(name, doc == nullptr);
  return doc;
}

std::string Scores::getDataFromFile(const std::string& fullPath) {
  return engine::Files::getInstance()->readText(fullPath);
}

bool Scores::save(const std::string& text, const std::string& name, std::mutex& mutex) {
  std::lock_guard<std::mutex> lock(mutex);
  // Nothing is written, nor read back, where the directory is not ours or cannot be made again.
  switch (engine::Files::getInstance()->prepareWritablePath()) {
    case engine::Files::WritableDir::NotOurs:
      reportSaveFailure(name, "save dir not ours");
      return false;
    case engine::Files::WritableDir::CannotMake:
      reportSaveFailure(name, "save dir make fail");
      return false;
    case engine::Files::WritableDir::MadeAgain:
      // Every document was lost with it; the pending saves write them all again.
      systemLogEvent(kErrorSave, name, "save dir made again");
      break;
    case engine::Files::WritableDir::Ready:
    case engine::Files::WritableDir::Absent:
      break;
  }
  // Without its copy the damaged document stays where it is; the next try copies first again.
  if (!keepDamagedCopy(name)) return false;
  if (!AtomicFile::replace(writablePathOf(name), text)) {
    reportSaveFailure(name, "save write fail");
    // A failed replace leaves the previous document whole; the read-back checks that one.
    storeSaveBackup(name);
    return false;
  }
  if (!storeSaveBackup(name)) return false;
  endSaveFailures(name);
  return true;
}

bool Scores::storeSaveBackup(const std::string& name) {
  const std::string path = writablePathOf(name);
  if (!engine::Files::getInstance()->fileExists(path)) {
    reportSaveFailure(name, "backup file not found");
    return false;
  }
  const std::string text = getDataFromFile(path);
  if (text.empty()) {
    reportSaveFailure(name, "backup data in save is empty");
    return false;
  }
  if (!engine::JsonDoc::parse(text)) {
    reportSaveFailure(name, "backup json create fail");
    return false;
  }
  return true;
}

void Scores::reportSaveFailure(const std::string& name, const char* reason) {
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(reportedMutex);
    first = reportedFailures.insert(name + "|" + reason).second;
  }
  if (first) systemLogEvent(kErrorSave, name, reason);
}

void Scores::endSaveFailures(const std::string& name) {
  std::lock_guard<std::mutex> lock(reportedMutex);
  const std::string prefix = name + "|";
  auto it = reportedFailures.lower_bound(prefix);
  while (it != reportedFailures.end() && it->compare(0, prefix.size(), prefix) == 0) it = reportedFailures.erase(it);
}

void Scores::forgetSaveFailures() {
  std::lock_guard<std::mutex> lock(reportedMutex);
  reportedFailures.clear();
}

std::string Scores::damagedNameOf(const std::string& name) { return name + ".damaged"; }

void Scores::setDamaged(const std::string& name, bool damaged) {
  std::lock_guard<std::mutex> lock(damagedMutex);
  if (damaged) {
    damagedNames.insert(name);
  } else {
    damagedNames.erase(name);
  }
}

bool Scores::isDamaged(const std::string& name) {
  std::lock_guard<std::mutex> lock(damagedMutex);
  return damagedNames.count(name) != 0;
}

bool Scores::keepDamagedCopy(const std::string& name) {
  if (!isDamaged(name)) return true;
  const std::string path = writablePathOf(name);
  // Gone meanwhile: there is nothing left that a write could destroy.
  if (!engine::Files::getInstance()->fileExists(path)) {
    setDamaged(name, false);
    return true;
  }
  if (!AtomicFile::replace(writablePathOf(damagedNameOf(name)), getDataFromFile(path))) {
    reportSaveFailure(name, "save damaged copy fail");
    return false;
  }
  systemLogEvent(kErrorSave, name, "load damaged kept");
  setDamaged(name, false);
  return true;
}
