#pragma once
// The running program's --dump-tree file as another process sees it: the nodes a person could see, with their
// boxes in design units, and the conversion of those units to the window's pixels.
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

struct SeenNode {
  std::string className;
  std::string name;
  // Index of the parent in the snapshot's nodes; -1 for the scene.
  int parent = -1;
  int tag = -1;
  std::string text;
  // Every ancestor visible too.
  bool visible = true;
  // Only menu items carry the field, and only they take a press.
  bool isMenuItem = false;
  bool enabled = false;
  // World bounding box, y up from the bottom of the visible area.
  float x = 0, y = 0, width = 0, height = 0;
  // The keyboard's focus ring: the index of the node it surrounds (-1 when its path names none).
  bool isFocusRing = false;
  int focusTarget = -1;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
};

struct TreeSnapshot {
  unsigned long frame = 0;
  float frameWidth = 0, frameHeight = 0;
  float designWidth = 0, designHeight = 0;
  std::vector<SeenNode> nodes;

  // Visible, enabled menu items with the tag, in dump order (other nodes share the small tag numbers: the
  // splash's progress bar has the privacy screen's accept tag).
  std::vector<const SeenNode*> pressable(int tag) const;
  // Any visible node with the tag.
  bool shows(int tag) const;
  // The node the visible focus ring surrounds; null when no ring shows.
  const SeenNode* focused() const;
  // The node's centre in pixels of a window whose client area is windowWidth x windowHeight (on a high-DPI
  // screen the drawable the frame has is larger than the window by the same factor on both sides).
  PixelPoint centreInWindow(const SeenNode& node, int windowWidth, int windowHeight) const;
};

// The file's snapshot; nothing when it is missing or not a whole document.
std::optional<TreeSnapshot> readTreeSnapshot(const std::string& path);

}  // namespace windowtest
