#pragma once
// The scene-graph node: transform, z-sorted children, running state, timers, actions and the draw walk.
#include <functional>
#include <string>
#include <vector>

#include "engine/DrawRevision.h"
#include "engine/EngineFwd.h"
#include "engine/RefCounted.h"
#include "engine/Types.h"

struct cJSON;

namespace engine {

class Node : public RefCounted {
 public:
  // Autoreleased, or null when init() fails.
  static Node* create();
  virtual bool init();

  // Children
  // Ignores null, a child that has a parent, this node and its ancestors. Retains, places the child last of its z.
  virtual void addChild(Node* child, int localZOrder = 0, int tag = -1);
  // A non-child is ignored. onExit if running, cleanup if asked, detach, release.
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  // The first direct child in draw order with the tag, or null.
  Node* getChildByTag(int tag) const;
  // Draw order: ascending z, equal z by order of arrival.
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }

  // Properties
  int getLocalZOrder() const { return localZOrder_; }
  // A new value re-arrives: the node goes last among its new z siblings.
  void setLocalZOrder(int z);
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }

  Vec2 getPosition() const { return position_; }
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
  Vec2 getAnchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Vec2 anchor);
  const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& size);
  // The x scale.
  float getScale() const { return scaleX_; }
  void setScale(float scale);
  float getScaleX() const { return scaleX_; }
  void setScaleX(float scale);
  float getScaleY() const { return scaleY_; }
  void setScaleY(float scale);
  // Degrees, clockwise on screen.
  float getRotation() const { return rotation_; }
  void setRotation(float degrees);
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible);

  uint8_t getOpacity() const { return opacity_; }
  virtual void setOpacity(uint8_t opacity);
  const Color3B& getColor() const { return color_; }
  virtual void setColor(const Color3B& color);
  bool isCascadeOpacity() const { return cascadeOpacity_; }
  void setCascadeOpacity(bool cascade);
  bool isCascadeColor() const { return cascadeColor_; }
  void setCascadeColor(bool cascade);
  // Own value combined with the parent's effective one when the parent cascades; computed on demand,
  // so a change anywhere above applies at once.
  uint8_t getEffectiveOpacity() const;
  Color3B getEffectiveColor() const;

  // Geometry
  // Axis-aligned box, in the parent, of the transformed content rectangle.
  Rect getBoundingBox() const;
  // Node space to parent space.
  Affine getLocalTransform() const;
  Affine getWorldTransform() const;
  // The identity when the world transform is not invertible (a zero scale somewhere up the tree).
  Affine getInverseWorldTransform() const;
  Vec2 nodeToWorld(Vec2 point) const;
  Vec2 worldToNode(Vec2 point) const;
  Vec2 touchToNode(const Touch* touch) const;
  // The world point lies in (0, 0, w, h) of this node, edges included; never true without an inverse.
  bool hitTest(Vec2 worldPoint) const;
  // The node and all its ancestors are visible.
  bool isVisibleInTree() const;

  // Life cycle
  // Overrides must call the base: it sets the running flag and forwards to the children.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions and cancels timers of this node and its subtree; listeners stay.
  virtual void cleanup();

  // Actions
  // Retains and starts the action at once; it first advances in the next action phase.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  // This node's actions only, not its children's.
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  int getRunningActionCount() const;

  // Timers
  // Every frame, with the frame's dt. Rescheduling a key replaces it in its old place.
  void schedule(std::function<void(float)> callback, const std::string& key);
  // Once, when the summed dt reaches the delay; the argument is that sum.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // The timer "update", calling update(dt).
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  void unscheduleAll();

  // Drawing (internal)
  // Draws the node itself only; the default draws nothing.
  virtual void draw(RenderContext& context, const Affine& toWorld);
  // Children with z < 0, the node, the other children; an invisible node is skipped with its subtree.
  virtual void visit(RenderContext& context, const Affine& parentToWorld);
  // Extra fields for the director's tree dump; the default adds none.
  virtual void addDumpFields(cJSON* object) const;

 protected:
  Node();
  ~Node() override;

  // Sets the parent link; subclasses that hold nodes outside the child list (a stencil) use it.
  void setParentLink(Node* parent) { parent_ = parent; }

 private:
  friend class Scheduler;
  friend class ActionManager;
  friend class InputDispatcher;

  void insertChild(Node* child);
  void eraseChild(Node* child);
  bool isAncestorOf(const Node* node) const;
  // Every transform change can move what is drawn.
  void markTransformDirty() {
    transformDirty_ = true;
    noteDrawChange();
  }

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  int localZOrder_ = 0;
  int tag_ = -1;
  std::string name_;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool running_ = false;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;

  mutable Affine localTransform_;
  mutable bool transformDirty_ = true;

  // Kept by the scheduler, the action manager and the input dispatcher so the destructor and
  // cleanup can skip them when the node has nothing registered.
  int timerCount_ = 0;
  int actionCount_ = 0;
  int listenerCount_ = 0;
  // Bumped on every onEnter, so a touch claim made before the node left and came back is seen to lapse.
  uint64_t enterCount_ = 0;
};

}  // namespace engine
