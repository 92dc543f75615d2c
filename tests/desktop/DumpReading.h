/*
 * Turns the JSON text of a tree dump into plain structs that a test can compare, and moves whole
 * files to and from strings. parseTreeDump reads the sizes and has flatten append the nodes to one
 * list, which findTag then searches. Text that is not a JSON object leaves doc null and the other
 * fields at their defaults, so doc must be checked first.
 */
#pragma once
// Reads a --dump-tree document back: the sizes and every node of the tree, flattened in draw order.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Types.h"

namespace desktoptest {

struct DumpedNode {
  std::string className;
  int tag = 0;
  engine::Rect worldBox;
  // Tells a node with an empty text from one without a text, as text is "" for both.
  bool hasText = false;
  std::string text;
};

struct TreeDump {
  std::unique_ptr<engine::JsonDoc> doc;  // null when the text does not parse as a JSON object
  int frame = -1;
  engine::Size frameSize;
  engine::Size designSize;
  std::vector<DumpedNode> nodes;
};

// A file that cannot be opened reads as an empty string, with no error.
inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline engine::Size sizeOf(const engine::JsonItem& item) {
  return engine::Size(static_cast<float>(item.getFloat("width", -1)), static_cast<float>(item.getFloat("height", -1)));
}

// Appends a node before its children, so a parent comes ahead of its whole subtree.
inline void flatten(const engine::JsonItem& node, std::vector<DumpedNode>& out) {
  if (!node.isObject()) return;
  DumpedNode dumped;
  dumped.className = node.getString("class", "");
  dumped.tag = node.getInt("tag", -999);
  const engine::JsonItem box = node.get("worldBoundingBox");
  dumped.worldBox =
      engine::Rect(static_cast<float>(box.getFloat("x", -1)), static_cast<float>(box.getFloat("y", -1)),
                   static_cast<float>(box.getFloat("width", -1)), static_cast<float>(box.getFloat("height", -1)));
  dumped.hasText = node.get("text").isString();
  dumped.text = node.getString("text", "");
  out.push_back(dumped);
  const engine::JsonItem children = node.get("children");
  for (int i = 0; i < children.size(); ++i) flatten(children.at(i), out);
}

inline TreeDump parseTreeDump(const std::string& text) {
  TreeDump dump;
  dump.doc = engine::JsonDoc::parse(text);
  if (!dump.doc || !dump.doc->root().isObject()) {
    dump.doc.reset();
    return dump;
  }
  const engine::JsonItem root = dump.doc->root();
  dump.frame = root.getInt("frame", -1);
  dump.frameSize = sizeOf(root.get("frameSize"));
  dump.designSize = sizeOf(root.get("designSize"));
  flatten(root.get("scene"), dump.nodes);
  return dump;
}

// The first match in list order wins; the pointer is into dump.nodes and is valid only as long as
// that vector is.
inline const DumpedNode* findTag(const TreeDump& dump, int tag) {
  for (const DumpedNode& node : dump.nodes) {
    if (node.tag == tag) return &node;
  }
  return nullptr;
}

}  // namespace desktoptest
