/*
 * Turns a JSON dump of a scene into a flat list of nodes and answers questions about it. Reading
 * takes two passes: the first walks the scene depth first and notes the index each JSON node
 * received, the second uses those indices to link focus rings to their targets. Visibility is
 * settled during the first pass, so the queries need not climb to the parents. The pointers they
 * return lead into the snapshot's own nodes and last only as long as those stay in place.
 */
#include "window/TreeSnapshot.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <map>

#include "support/TempFiles.h"

namespace windowtest {

namespace {

float numberIn(const cJSON* object, const char* key) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
  // cJSON's lookups and type checks accept null, so a missing object or field reads as 0; a node
  // without a tag therefore gets 0, not the struct's -1.
  return cJSON_IsNumber(item) ? static_cast<float>(item->valuedouble) : 0.0f;
}

using NodeIndices = std::map<const cJSON*, int>;

// Appends the node before its children, so a parent's index is smaller than its children's.
// Children of a hidden node are still recorded, as not visible, which keeps the indices complete
// for focus paths.
void collect(const cJSON* node, int parent, bool parentVisible, std::vector<SeenNode>& out, NodeIndices& indices) {
  SeenNode seen;
  seen.parent = parent;
  const cJSON* name = cJSON_GetObjectItemCaseSensitive(node, "name");
  if (cJSON_IsString(name)) seen.name = name->valuestring;
  const cJSON* className = cJSON_GetObjectItemCaseSensitive(node, "class");
  if (cJSON_IsString(className)) seen.className = className->valuestring;
  seen.tag = static_cast<int>(numberIn(node, "tag"));
  const cJSON* text = cJSON_GetObjectItemCaseSensitive(node, "text");
  if (cJSON_IsString(text)) seen.text = text->valuestring;
  seen.visible = parentVisible && cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(node, "visible"));
  const cJSON* enabled = cJSON_GetObjectItemCaseSensitive(node, "enabled");
  // The field's presence, true or false, marks a menu item; its value only decides whether the
  // item is enabled.
  seen.isMenuItem = cJSON_IsBool(enabled);
  seen.enabled = cJSON_IsTrue(enabled);
  const cJSON* box = cJSON_GetObjectItemCaseSensitive(node, "worldBoundingBox");
  seen.x = numberIn(box, "x");
  seen.y = numberIn(box, "y");
  seen.width = numberIn(box, "width");
  seen.height = numberIn(box, "height");
  // Copied out because the children need it after seen has been moved into the list.
  const bool visible = seen.visible;
  const int index = static_cast<int>(out.size());
  seen.isFocusRing = cJSON_IsObject(cJSON_GetObjectItemCaseSensitive(node, "focusTarget"));
  out.push_back(std::move(seen));
  indices[node] = index;
  const cJSON* children = cJSON_GetObjectItemCaseSensitive(node, "children");
  const cJSON* child = nullptr;
  cJSON_ArrayForEach(child, children) collect(child, index, visible, out, indices);
}

// The ring's target: its path of child indices walked down from the scene.
int focusTargetOf(const cJSON* ring, const cJSON* scene, const NodeIndices& indices) {
  const cJSON* path = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(ring, "focusTarget"), "path");
  const cJSON* node = scene;
  const cJSON* step = nullptr;
  cJSON_ArrayForEach(step, path) {
    if (!cJSON_IsNumber(step) || node == nullptr) return -1;
    // A path of [1, 0] leads to the scene's second child, then to that node's first. An index out
    // of range gives null, which ends in -1 at the next step or after the loop.
    node = cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(node, "children"), step->valueint);
  }
  const auto found = indices.find(node);
  return node != nullptr && found != indices.end() ? found->second : -1;
}

}  // namespace

std::vector<const SeenNode*> TreeSnapshot::pressable(int tag) const {
  std::vector<const SeenNode*> found;
  for (const SeenNode& node : nodes) {
    if (node.tag == tag && node.visible && node.isMenuItem && node.enabled) found.push_back(&node);
  }
  return found;
}

bool TreeSnapshot::shows(int tag) const {
  for (const SeenNode& node : nodes) {
    if (node.tag == tag && node.visible) return true;
  }
  return false;
}

const SeenNode* TreeSnapshot::focused() const {
  for (const SeenNode& node : nodes) {
    if (node.isFocusRing && node.visible && node.focusTarget >= 0) return &nodes[static_cast<size_t>(node.focusTarget)];
  }
  return nullptr;
}

PixelPoint TreeSnapshot::centreInWindow(const SeenNode& node, int windowWidth, int windowHeight) const {
  // A landscape frame keeps the design's height on screen, a portrait one its width.
  const bool landscape = frameWidth > frameHeight;
  // With a 1920x1080 frame and a 1280x720 design the scale is 1.5 and the visible height 720. A
  // centre at (100, 620) becomes (150, 150) in the frame, y now counted from the top, and (75, 75)
  // in a 960x540 window.
  const float scale = landscape ? frameHeight / designHeight : frameWidth / designWidth;
  const float visibleHeight = frameHeight / scale;
  const float frameX = (node.x + node.width / 2) * scale;
  const float frameY = (visibleHeight - (node.y + node.height / 2)) * scale;
  return {static_cast<int>(std::lround(frameX * static_cast<float>(windowWidth) / frameWidth)),
          static_cast<int>(std::lround(frameY * static_cast<float>(windowHeight) / frameHeight))};
}

std::optional<TreeSnapshot> readTreeSnapshot(const std::string& path) {
  const std::string text = testsupport::readFile(path);
  cJSON* root = cJSON_Parse(text.c_str());
  if (root == nullptr) return std::nullopt;
  TreeSnapshot snapshot;
  snapshot.frame = static_cast<unsigned long>(numberIn(root, "frame"));
  const cJSON* frameSize = cJSON_GetObjectItemCaseSensitive(root, "frameSize");
  const cJSON* designSize = cJSON_GetObjectItemCaseSensitive(root, "designSize");
  snapshot.frameWidth = numberIn(frameSize, "width");
  snapshot.frameHeight = numberIn(frameSize, "height");
  snapshot.designWidth = numberIn(designSize, "width");
  snapshot.designHeight = numberIn(designSize, "height");
  const cJSON* scene = cJSON_GetObjectItemCaseSensitive(root, "scene");
  NodeIndices indices;
  if (cJSON_IsObject(scene)) collect(scene, -1, true, snapshot.nodes, indices);
  // Runs after the whole scene is collected, since a ring may come before its target in the dump.
  for (const auto& [node, index] : indices) {
    SeenNode& seen = snapshot.nodes[static_cast<size_t>(index)];
    if (seen.isFocusRing) seen.focusTarget = focusTargetOf(node, scene, indices);
  }
  // The names and texts are already copied into strings; the map's keys dangle from here on and
  // must not be followed.
  cJSON_Delete(root);
  // Missing sizes were read as 0 and are refused here, because centreInWindow divides by them.
  if (snapshot.frameWidth <= 0 || snapshot.frameHeight <= 0 || snapshot.designWidth <= 0 ||
      snapshot.designHeight <= 0) {
    return std::nullopt;
  }
  return snapshot;
}

}  // namespace windowtest
