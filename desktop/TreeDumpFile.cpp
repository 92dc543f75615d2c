/*
 * Turns the running scene and the view's sizes into a JSON document, and after a frame replaces
 * the file only if that content differs from the last successful write. The frame number is added
 * after the comparison, so a scene that stands still causes no writes.
 */
#include "desktop/TreeDumpFile.h"

#include <cstdio>
#include <utility>

#include "engine/Director.h"
#include "engine/View.h"
#include "storage/AtomicFile.h"

namespace desktop {

namespace {

std::string sizeText(engine::Size size) {
  char buffer[96];
  // Nine significant digits are enough to tell any two floats apart.
  std::snprintf(buffer, sizeof buffer, "{\"width\": %.9g, \"height\": %.9g}", static_cast<double>(size.width),
                static_cast<double>(size.height));
  return buffer;
}

// The part of the document that tells whether anything changed: the sizes and the tree.
std::string treeAndSizes() {
  engine::Director* director = engine::Director::getInstance();
  const engine::View* view = director->getView();
  const engine::Size frame = view != nullptr ? view->getFrameSize() : engine::Size();
  const engine::Size design = view != nullptr ? view->getDesignResolution() : engine::Size();
  return "\"frameSize\": " + sizeText(frame) + ",\n\"designSize\": " + sizeText(design) +
         ",\n\"scene\": " + director->dumpRunningScene();
}

std::string document(uint64_t frame, const std::string& treeAndSizes) {
  return "{\n\"frame\": " + std::to_string(frame) + ",\n" + treeAndSizes + "\n}\n";
}

}  // namespace

TreeDumpFile::TreeDumpFile(std::string path) : path_(std::move(path)) {}

bool TreeDumpFile::afterFrame() {
  std::string now = treeAndSizes();
  if (hasWritten_ && now == written_) return true;
  return write(std::move(now));
}

bool TreeDumpFile::writeNow() { return write(treeAndSizes()); }

bool TreeDumpFile::write(std::string content) {
  const uint64_t frame = engine::Director::getInstance()->getFrameCount();
  if (!AtomicFile::replace(path_, document(frame, content))) {
    failed_ = true;
    return false;
  }
  // Only a successful write is remembered, so after a failure the next afterFrame tries again even
  // if the tree has not changed; failed_ stays set all the same.
  written_ = std::move(content);
  hasWritten_ = true;
  ++writes_;
  return true;
}

}  // namespace desktop
