/*
 * Limits the drawing of a node's children to a rectangle taken from another node, the stencil. The
 * stencil is retained and has this node as its parent link but is not in the child list, so
 * entering, leaving and cleanup are passed on to it by hand.
 */
#include "engine/ClippingNode.h"

#include "engine/DrawRevision.h"
#include "engine/backend/RenderBackend.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* node = new ClippingNode();
  return autoreleasedOrNull(node, node->initWithStencil(stencil));
}

bool ClippingNode::initWithStencil(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  return true;
}

ClippingNode::~ClippingNode() { detachStencil(); }

void ClippingNode::linkParent(Node* node, Node* parent) {
  // setParentLink is protected in Node; naming it through this class grants access on any node.
  (node->*(&ClippingNode::setParentLink))(parent);
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_) return;
  // Refused before the old stencil is let go, so the current clip stays in place.
  if (stencil != nullptr && (stencil->getParent() != nullptr || stencil == this)) return;
  detachStencil();
  noteDrawChange();
  if (stencil == nullptr) return;
  stencil->retain();
  stencil_ = stencil;
  linkParent(stencil_, this);
  if (isRunning()) stencil_->onEnter();
}

void ClippingNode::detachStencil() {
  if (stencil_ == nullptr) return;
  Node* old = stencil_;
  // Cleared first, so code run by onExit() no longer finds the old stencil here; the release comes
  // last because it may destroy the node.
  stencil_ = nullptr;
  if (old->isRunning()) old->onExit();
  linkParent(old, nullptr);
  old->release();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ != nullptr && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  // Children before their parent, as Node does; the stencil counts as a child.
  if (stencil_ != nullptr && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  Node::cleanup();
  if (stencil_ != nullptr) stencil_->cleanup();
}

void ClippingNode::visit(RenderContext& context, const Affine& parentToWorld) {
  if (!isVisible()) return;
  if (stencil_ == nullptr) {
    Node::visit(context, parentToWorld);
    return;
  }
  const Affine toWorld = getLocalTransform().concat(parentToWorld);
  const Affine stencilToWorld = stencil_->getLocalTransform().concat(toWorld);
  const Size& size = stencil_->getContentSize();
  // Example: a stencil transform moving by (10, 20) under a node transform moving by (5, 5) puts a
  // content of 100 by 50 at (15, 25) in the world.
  context.pushClip(stencilToWorld.apply(Rect(0, 0, size.width, size.height)));
  Node::visit(context, parentToWorld);
  context.popClip();
}

}  // namespace engine
