#pragma once
// Clips its children to the world rectangle of a stencil node's content; the stencil itself is never drawn.
#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create(Node* stencil = nullptr);
  bool initWithStencil(Node* stencil);

  // Retained and placed as if a child (it runs and moves with this node) but never drawn or listed.
  // Null removes the clip. A stencil that already has a parent is refused.
  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  // Pushes the stencil's clip (intersected with any enclosing one) around the children.
  void visit(RenderContext& context, const Affine& parentToWorld) override;

 protected:
  ClippingNode() = default;
  ~ClippingNode() override;

 private:
  void detachStencil();
  static void linkParent(Node* node, Node* parent);

  Node* stencil_ = nullptr;
};

}  // namespace engine
