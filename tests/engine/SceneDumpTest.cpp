// The running tree as JSON, read back with cJSON.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/engine/SceneFixture.h"

using scenetest::MarkNode;

namespace {

// A node adding its own field, as labels and menu items do.
class FlaggedNode : public MarkNode {
 public:
  static FlaggedNode* create() {
    auto* node = new FlaggedNode();
    node->autorelease();
    return node;
  }
  // The new item is attached to the caller's object and freed with it, so nothing is kept or
  // deleted here.
  void addDumpFields(cJSON* object) const override { cJSON_AddBoolToObject(object, "flagged", true); }

 private:
  FlaggedNode() : MarkNode("flagged", nullptr) {}
};

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// cJSON_Parse returns null for malformed text, which the caller has to test. The pointer owns the
// whole tree; items looked up from it are borrowed and become invalid once it goes out of scope.
JsonPtr parse(const std::string& text) { return JsonPtr(cJSON_Parse(text.c_str()), &cJSON_Delete); }

// A missing or wrongly typed field is reported as a failure but does not stop the test, so a null
// item must still yield a value. cJSON's lookups accept a null object and return null, so a
// missing nested object such as "position" ends up here as well.
double number(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
  EXPECT_TRUE(cJSON_IsNumber(item)) << name;
  return item ? item->valuedouble : 0;
}

std::string text(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
  EXPECT_TRUE(cJSON_IsString(item)) << name;
  // Only string items carry a valuestring, and building a std::string from null is undefined, so
  // both pointers are checked.
  return item && item->valuestring ? item->valuestring : "";
}

class SceneDump : public scenetest::SceneFixture {};

// The instance is fetched again after the shutdown, and the answer is the JSON literal null
// instead of an empty string, so the result can still be parsed.
TEST_F(SceneDump, WithoutASceneIsNull) {
  director()->shutdown();
  EXPECT_EQ(engine::Director::getInstance()->dumpRunningScene(), "null");
}

// The panel is invisible and no frame is run: the dump walks the tree itself, so it lists nodes
// that would not be drawn. The three children are added with z 1, -2 and 0 and must come back as
// -2, 0, 1.
TEST_F(SceneDump, ListsEveryFieldAndChildrenInDrawOrder) {
  MarkNode* parent = MarkNode::create("panel");
  parent->setTag(12);
  parent->setPosition(100, 200);
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setContentSize({40, 20});
  parent->setScaleX(2);
  parent->setScaleY(3);
  parent->setRotation(0);
  parent->setOpacity(128);
  parent->setVisible(false);
  scene_->addChild(parent, 4);
  MarkNode* late = MarkNode::create("late");
  parent->addChild(late, 1);
  parent->addChild(FlaggedNode::create(), -2);
  MarkNode* early = MarkNode::create("early");
  early->setContentSize({10, 10});
  early->setPosition(5, 5);
  parent->addChild(early, 0);

  JsonPtr root = parse(director()->dumpRunningScene());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(text(root.get(), "class"), "engine::Scene");
  const cJSON* sceneChildren = cJSON_GetObjectItemCaseSensitive(root.get(), "children");
  ASSERT_EQ(cJSON_GetArraySize(sceneChildren), 1);
  const cJSON* panel = cJSON_GetArrayItem(sceneChildren, 0);
  EXPECT_EQ(text(panel, "class"), "scenetest::MarkNode");
  EXPECT_EQ(text(panel, "name"), "panel");
  EXPECT_EQ(number(panel, "tag"), 12);
  EXPECT_EQ(number(panel, "z"), 4);
  const cJSON* position = cJSON_GetObjectItemCaseSensitive(panel, "position");
  EXPECT_EQ(number(position, "x"), 100);
  EXPECT_EQ(number(position, "y"), 200);
  EXPECT_EQ(number(cJSON_GetObjectItemCaseSensitive(panel, "anchor"), "x"), 0.5);
  EXPECT_EQ(number(cJSON_GetObjectItemCaseSensitive(panel, "contentSize"), "width"), 40);
  EXPECT_EQ(number(panel, "scaleX"), 2);
  EXPECT_EQ(number(panel, "scaleY"), 3);
  EXPECT_EQ(number(panel, "rotation"), 0);
  EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(panel, "visible")));
  EXPECT_EQ(number(panel, "opacity"), 128);
  // World box of the scaled 80 × 60 panel centred on (100, 200).
  const cJSON* box = cJSON_GetObjectItemCaseSensitive(panel, "worldBoundingBox");
  // The anchor (0.5, 0.5) sits at the position, so the left edge is 100 - 80 / 2 = 60 and the
  // lower edge 200 - 60 / 2 = 170. These numbers are exact in floating point, so plain equality
  // works.
  EXPECT_EQ(number(box, "x"), 60);
  EXPECT_EQ(number(box, "y"), 170);
  EXPECT_EQ(number(box, "width"), 80);
  EXPECT_EQ(number(box, "height"), 60);

  const cJSON* children = cJSON_GetObjectItemCaseSensitive(panel, "children");
  ASSERT_EQ(cJSON_GetArraySize(children), 3);
  EXPECT_EQ(text(cJSON_GetArrayItem(children, 0), "name"), "flagged");
  // The extra field stands beside the standard ones in the same object, not in a nested one.
  EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(children, 0), "flagged")));
  EXPECT_EQ(text(cJSON_GetArrayItem(children, 1), "name"), "early");
  EXPECT_EQ(text(cJSON_GetArrayItem(children, 2), "name"), "late");
  // A child's world box goes through the parent's transform: (5, 5) in the panel is (60 + 10, 170 + 15).
  const cJSON* earlyBox = cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(children, 1), "worldBoundingBox");
  EXPECT_EQ(number(earlyBox, "x"), 70);
  EXPECT_EQ(number(earlyBox, "y"), 185);
  // The child's own 10 by 10 is stretched by the parent's scale of 2 and 3, which gives 20 by 30.
  EXPECT_EQ(number(earlyBox, "width"), 20);
  EXPECT_EQ(number(earlyBox, "height"), 30);
}

}  // namespace
