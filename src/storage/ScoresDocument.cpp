// The common document reader and writer of both stores: every failure becomes an "ErrorSave" event with the
// file name and a reason, and every write is read back and parsed once to check it.
#include "engine/Files.h"
#include "engine/Json.h"
#include "platform/PlatformCalls.h"
#include "storage/AtomicFile.h"
#include "storage/Scores.h"

namespace {

const char kErrorSave[] = "ErrorSave";

std::string writablePathOf(const std::string& name) { return engine::Files::getInstance()->getWritablePath() + name; }

}  // namespace

std::unique_ptr<engine::JsonDoc> Scores::load(const std::string& name, std::mutex& mutex) {
  std::lock_guard<std::mutex> lock(mutex);
  return loadAndUnparse(name);
}

std::unique_ptr<engine::JsonDoc> Scores::loadAndUnparse(const std::string& name) { return loadSave(name); }

std::unique_ptr<engine::JsonDoc> Scores::loadSave(const std::string& name) {
  const std::string path = writablePathOf(name);
  // No file is the normal first start, not a failure.
  if (!engine::Files::getInstance()->fileExists(path)) return nullptr;
  const std::string text = getDataFromFile(path);
  if (text.empty()) {
    systemLogEvent(kErrorSave, name, "load text.empty");
    return nullptr;
  }
  std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(text);
  if (!doc) systemLogEvent(kErrorSave, name, "load json = NULL");
  return doc;
}

std::string Scores::getDataFromFile(const std::string& fullPath) {
  return engine::Files::getInstance()->readText(fullPath);
}

void Scores::save(const std::string& text, const std::string& name, std::mutex& mutex) {
  std::lock_guard<std::mutex> lock(mutex);
  // A failed replace leaves the previous document whole; the read-back below then checks that one.
  if (!AtomicFile::replace(writablePathOf(name), text)) systemLogEvent(kErrorSave, name, "save write fail");
  storeSaveBackup(name);
}

void Scores::storeSaveBackup(const std::string& name) {
  const std::string path = writablePathOf(name);
  if (!engine::Files::getInstance()->fileExists(path)) {
    systemLogEvent(kErrorSave, name, "backup file not found");
    return;
  }
  const std::string text = getDataFromFile(path);
  if (text.empty()) {
    systemLogEvent(kErrorSave, name, "backup data in save is empty");
    return;
  }
  if (!engine::JsonDoc::parse(text)) systemLogEvent(kErrorSave, name, "backup json create fail");
}
