#pragma once
// A block of localised text in a framed box: wrapped or one line per entry, scrolled vertically with two
// held arrows when taller than the box, and rebuilt from its entries after a language switch.
#include <string>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/Node.h"
#include "engine/Types.h"

class MenuItemImageZoom2;

class TextPanel : public engine::Node {
 public:
  // One entry: a localised string id (text empty), or 0 with a literal text.
  struct TextMemory {
    int stringId = 0;
    std::string text;
    engine::Color3B color{255, 255, 255};
  };

  enum TextLined {
    // One line per entry at the text height, stacked upwards from the bottom with a gap.
    TextLinedStacked = 0,
    // The view height cut into one equal row per entry.
    TextLinedRows = 1,
  };

  static constexpr float kTickSeconds = 0.1f;
  static constexpr float kScrollStepPercent = 15.0f;
  static constexpr int kArrowMenuZOrder = 6;
  static constexpr int kTextZOrder = 2;

  // Null when the node cannot be initialised.
  static TextPanel* create(int textId, const std::string& text, float width, float height);
  using engine::Node::init;
  bool init(int textId, const std::string& text, float width, float height);

  // Entries
  void setText(int textId, const std::string& text, const engine::Color3B& color = engine::Color3B{});
  void addText(int textId, const std::string& text, const engine::Color3B& color = engine::Color3B{});
  void clearText();
  void setTextLined(bool lined, TextLined mode, float gap);
  // Values below 1 are ignored.
  void setTextHeight(float height);
  void setButtonsEnabled(bool enabled);

  // Size: each positive axis replaces the frame's, never below the frame picture's fixed borders.
  void setPanelSize(const engine::Size& size, bool fullWidth);
  engine::Size getPanelSize() const;
  // With a positive limit the fitted size is at least (grow) or at most (not grow) the limit.
  void fitPanelSizeWidth(bool fullWidth, float limit, bool grow);
  void fitPanelSizeHeight(bool fullWidth, float limit, bool grow);
  void fitPanelSize(bool fullWidth);
  void newText(bool fullWidth);
  // Rebuilds every line from the entries in the current language.
  void updateLanguages();
  // The width the text is laid out to.
  float getInsets() const;
  void update(bool rebuild);
  using engine::Node::update;

  // State, read by screens and tests
  const std::vector<TextMemory>& getEntries() const { return entries; }
  engine::Label* getTextLabel() const { return textLabel; }
  engine::NineSliceSprite* getFrame() const { return frame; }
  engine::ScrollView* getScrollView() const { return scrollView; }
  engine::Menu* getArrowMenu() const { return arrowMenu; }
  MenuItemImageZoom2* getUpArrow() const { return upArrow; }
  MenuItemImageZoom2* getDownArrow() const { return downArrow; }
  const engine::Size& getTextSize() const { return textSize; }
  float getTextHeight() const { return textHeight; }
  bool isLined() const { return lined; }
  bool isScrollUpHeld() const { return scrollUpHeld; }
  bool isScrollDownHeld() const { return scrollDownHeld; }

 protected:
  TextPanel() = default;

 private:
  void updateView();
  void updateText();
  void newTextInner();
  // The new text label, one joined text or a holder of one line per entry; null when no label can be made.
  engine::Label* newTextInnerJoined() const;
  engine::Label* newTextInnerLined();
  void updateButtons();
  void updateButtonsEnabled();
  void updateContentSize();
  void scrollUp();
  void scrollDown();
  void think(float dt);
  // The text an entry shows in the current language.
  static std::string entryText(const TextMemory& entry);
  engine::Label* makeLabel(int textId, const std::string& text, const engine::Color3B& color) const;
  engine::Size viewSize() const;

  std::vector<TextMemory> entries;
  engine::Size textSize;
  bool buttonsEnabled = true;
  bool fullWidth = true;
  bool scrollUpHeld = false;
  bool scrollDownHeld = false;
  bool lined = false;
  float lineGap = 0.5f;
  TextLined linedMode = TextLinedStacked;
  float timer = 0;
  float textHeight = 0;
  // All owned by the tree below the panel.
  engine::Menu* arrowMenu = nullptr;
  engine::Label* textLabel = nullptr;
  engine::NineSliceSprite* frame = nullptr;
  MenuItemImageZoom2* upArrow = nullptr;
  MenuItemImageZoom2* downArrow = nullptr;
  engine::ScrollView* scrollView = nullptr;
};
