/*
 * Shows text in a framed, vertically scrolling panel with an arrow above and below. The entries
 * are the source of the text, and textLabel is a product of them that can be rebuilt after a
 * change of language, layout or size. Changes pass through the same steps in a fixed order: size
 * the view from the frame, lay out the text, place the arrows, decide which arrows show, then copy
 * the frame's size to the panel. Arrow presses only set flags, which the scheduled think turns
 * into scrolling.
 */
#include "ui/TextPanel.h"

#include <algorithm>
#include <cmath>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/NineSliceSprite.h"
#include "engine/RefCounted.h"
#include "engine/ScrollView.h"
#include "ui/Dialog.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

namespace {

constexpr const char* kThinkKey = "TextPanel::think";
constexpr float kLineHeightShare = 0.055f * 1.25f;
constexpr float kArrowHeightShare = 0.08f;
// Centred text wrapped at this share keeps 2.5% of the view free on either side.
constexpr float kWrapShare = 0.95f;

const engine::Color3B kWhite{255, 255, 255};

}  // namespace

TextPanel* TextPanel::create(int textId, const std::string& text, float width, float height) {
  auto* panel = new TextPanel();
  return engine::autoreleasedOrNull(panel, panel->init(textId, text, width, height));
}

bool TextPanel::init(int textId, const std::string& text, float width, float height) {
  if (!engine::Node::init()) return false;
  entries.clear();
  textSize = engine::Size();
  buttonsEnabled = true;
  fullWidth = true;
  scrollUpHeld = false;
  scrollDownHeld = false;
  lined = false;
  lineGap = 0.5f;
  linedMode = TextLinedStacked;
  timer = 0;
  textHeight = kLineHeightShare * srect.size.height;

  arrowMenu = engine::Menu::create();
  textLabel = makeLabel(textId, text, kWhite);
  frame = Dialog::createFrame(engine::Size(width, height));
  upArrow = Dialog::createButton(
      0, "", [this](engine::RefCounted*) { scrollUp(); }, ButtonKind::ArrowUp, engine::Size(), LabelStyle::Font);
  downArrow = Dialog::createButton(
      0, "", [this](engine::RefCounted*) { scrollDown(); }, ButtonKind::ArrowDown, engine::Size(), LabelStyle::Font);
  scrollView = engine::ScrollView::create();
  if (arrowMenu == nullptr || textLabel == nullptr || frame == nullptr || upArrow == nullptr || downArrow == nullptr ||
      scrollView == nullptr) {
    return false;
  }
  upArrow->setActivateAsSelected(true);
  downArrow->setActivateAsSelected(true);

  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  frame->setAnchorPoint(engine::Vec2(0, 0));
  scrollView->setAnchorPoint(engine::Vec2(0, 0));
  arrowMenu->setAnchorPoint(engine::Vec2(0, 0));
  arrowMenu->setPosition(0, 0);

  // An entry keeps the id when there is one and the literal string only otherwise, so that a later
  // rebuild can look the text up again.
  TextMemory first;
  first.stringId = getLabelAppStrID(textLabel);
  if (first.stringId == 0) first.text = textLabel->getString();
  first.color = kWhite;
  entries.push_back(first);
  // An empty panel starts without entries, which makes the first addText rebuild the label in that
  // entry's colour instead of extending this white one.
  if (textId == 0 && text.empty()) entries.clear();

  // updateView comes first because updateText wraps and centres against the view size it sets.
  updateView();
  updateText();
  updateButtons();
  updateButtonsEnabled();
  updateContentSize();

  scrollView->addChild(textLabel, kTextZOrder);
  arrowMenu->addChild(upArrow);
  arrowMenu->addChild(downArrow);
  addChild(frame);
  addChild(scrollView);
  addChild(arrowMenu, kArrowMenuZOrder);
  schedule([this](float dt) { think(dt); }, kThinkKey);
  return true;
}

// Entries

void TextPanel::setText(int textId, const std::string& text, const engine::Color3B& color) {
  // Emptying the entries first makes addText rebuild, so the new colour takes effect.
  clearText();
  addText(textId, text, color);
}

void TextPanel::addText(int textId, const std::string& text, const engine::Color3B& color) {
  // Read before the entry is pushed, or the list would not be empty any more. A first entry needs
  // a new label for its colour, and lined text needs one label per entry; other additions just
  // extend the current string.
  const bool rebuild = entries.empty() || lined;
  // Made only to resolve the id the way every other text of the app does.
  engine::Label* resolved = makeLabel(textId, text, color);
  // On failure nothing has been stored yet, so the entries and the shown text still agree.
  if (resolved == nullptr) return;
  TextMemory entry;
  entry.stringId = getLabelAppStrID(resolved);
  if (entry.stringId == 0) entry.text = resolved->getString();
  entry.color = color;
  entries.push_back(entry);
  textLabel->setString(textLabel->getString() + resolved->getString());
  update(rebuild);
}

void TextPanel::clearText() {
  entries.clear();
  textLabel->setString(" ");
  update(false);
}

void TextPanel::setTextLined(bool isLined, TextLined mode, float gap) {
  lined = isLined;
  linedMode = mode;
  lineGap = gap;
  update(true);
}

void TextPanel::setTextHeight(float height) {
  // Written as a negation so that NaN is rejected along with heights below 1.
  if (!(height >= 1)) return;
  textHeight = height;
  update(true);
}

void TextPanel::setButtonsEnabled(bool enabled) {
  buttonsEnabled = enabled;
  updateButtonsEnabled();
}

// Size

void TextPanel::setPanelSize(const engine::Size& size, bool isFullWidth) {
  // The frame picture less its stretchable centre: the fixed borders, below which it cannot be drawn.
  const float minWidth = frame->getInsetLeft() + frame->getInsetRight();
  const float minHeight = frame->getInsetTop() + frame->getInsetBottom();
  engine::Size current = frame->getContentSize();
  // A width or height of zero or less keeps the current one, which is how the fit methods change
  // one side at a time.
  if (size.width > 0) current.width = std::max(size.width, minWidth);
  if (size.height > 0) current.height = std::max(size.height, minHeight);
  frame->setContentSize(current);
  // Must run before the width test below: it sets the view to the new frame's full inner area,
  // undoing any shrinking that updateText did for short text.
  updateView();
  // A panel made narrower than its text re-wraps to the new width whatever the caller asked.
  newText(textSize.width > viewSize().width ? true : isFullWidth);
  updateButtons();
  updateButtonsEnabled();
  updateContentSize();
}

engine::Size TextPanel::getPanelSize() const { return frame->getContentSize(); }

void TextPanel::fitPanelSizeWidth(bool isFullWidth, float limit, bool grow) {
  // With side borders of 20 each and text 300 wide the frame becomes 420, leaving a view of 380. A
  // positive limit is the least width when grow is set and the greatest otherwise; zero means no
  // limit.
  float width = textSize.width + 3 * (frame->getInsetLeft() + frame->getInsetRight());
  if (limit > 0) width = grow ? std::max(width, limit) : std::min(width, limit);
  setPanelSize(engine::Size(width, 0), isFullWidth);
}

void TextPanel::fitPanelSizeHeight(bool isFullWidth, float limit, bool grow) {
  float height = scrollView->getInnerContainerSize().height + frame->getInsetTop() + frame->getInsetBottom();
  if (limit > 0) height = grow ? std::max(height, limit) : std::min(height, limit);
  setPanelSize(engine::Size(0, height), isFullWidth);
}

void TextPanel::fitPanelSize(bool isFullWidth) {
  // Width goes first because it decides where lines wrap, and so the text height that the second
  // call measures.
  fitPanelSizeWidth(isFullWidth, 0, false);
  fitPanelSizeHeight(isFullWidth, 0, false);
}

void TextPanel::newText(bool isFullWidth) {
  fullWidth = isFullWidth;
  newTextInner();
}

void TextPanel::updateLanguages() { update(true); }

// Returns the width of the laid-out text, which equals the view's width for joined text at full
// width.
float TextPanel::getInsets() const { return textSize.width; }

// Without a rebuild the present label is only wrapped and placed again. Both paths need the view
// sized beforehand, and the arrows are judged last, from the heights the layout leaves behind.
void TextPanel::update(bool rebuild) {
  updateView();
  if (rebuild) {
    newTextInner();
  } else {
    updateText();
  }
  updateButtons();
  updateButtonsEnabled();
  updateContentSize();
}

// Internal steps

void TextPanel::updateView() {
  const float frameWidth = getWidth(frame);
  const float frameHeight = getHeight(frame);
  const float width = frameWidth - (frame->getInsetLeft() + frame->getInsetRight());
  const float height = frameHeight - (frame->getInsetTop() + frame->getInsetBottom());
  scrollView->setContentSize(engine::Size(width, height));
  scrollView->setPosition((frameWidth - width) / 2, (frameHeight - height) / 2);
  scrollView->setDirection(engine::ScrollDirection::Vertical);
  scrollView->setBounceEnabled(false);
  // Turned on again each time, because updateText switches dragging off for short text.
  scrollView->setTouchEnabled(true);
}

void TextPanel::updateText() {
  const engine::Size view = viewSize();
  // Lined text arrives already measured by newTextInnerLined, so only joined text is wrapped here.
  // When not at full width it wraps to the width kept in textSize, which this step leaves alone.
  if (!lined) {
    setTextMaxLineWidth(textLabel, textHeight, fullWidth ? kWrapShare * view.width : textSize.width);
    if (fullWidth) textSize.width = view.width;
    textSize.height = getHeight(textLabel);
  }
  scrollView->setInnerContainerSize(textSize);
  if (lined) {
    textLabel->setAnchorPoint(engine::Vec2(0, 0));
    textLabel->setPosition(0, 0);
  } else {
    textLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    textLabel->setPosition(view.width / 2, textSize.height / 2);
  }
  // In a frame 340 high with a view of 300, text 100 high shrinks the view to 100 and puts it at
  // 120. The equal heights also hide both arrows in updateButtonsEnabled.
  if (textSize.height < view.height) {
    // Short text: the view hugs it, so it sits centred in the frame and nothing can be dragged.
    scrollView->setContentSize(engine::Size(view.width, textSize.height));
    scrollView->setInnerContainerSize(textSize);
    scrollView->setTouchEnabled(false);
    scrollView->setPosition((getWidth(frame) - view.width) / 2, (getHeight(frame) - textSize.height) / 2);
  }
}

void TextPanel::newTextInner() {
  // Built before the shown text goes: when no label can be made (its font cannot be read), the panel keeps
  // showing what it had rather than losing its text.
  engine::Label* fresh = lined ? newTextInnerLined() : newTextInnerJoined();
  if (fresh == nullptr) return;
  textLabel->removeFromParent();
  textLabel = fresh;
  scrollView->addChild(textLabel, kTextZOrder);
  updateText();
}

engine::Label* TextPanel::newTextInnerJoined() const {
  // The whole joined text takes the colour of the first label made, since later entries only
  // extend its string. Without entries an empty label is returned, so null means that no label
  // could be made.
  engine::Label* joined = entries.empty() ? makeLabel(0, "", kWhite) : nullptr;
  for (const TextMemory& entry : entries) {
    const std::string text = entryText(entry);
    if (joined == nullptr) {
      joined = makeLabel(0, text, entry.color);
    } else {
      joined->setString(joined->getString() + text);
    }
  }
  return joined;
}

engine::Label* TextPanel::newTextInnerLined() {
  // An empty label serves as parent of the lines, so the lined layout can stand in for textLabel
  // like a joined one.
  engine::Label* holder = makeLabel(0, "", kWhite);
  if (holder == nullptr) return nullptr;
  const engine::Size view = viewSize();
  const size_t count = entries.size();
  const float lineWidth = fullWidth ? view.width : textSize.width;
  const float limitWidth = fullWidth ? kWrapShare * view.width : textSize.width;

  std::vector<engine::Node*> lines;
  lines.reserve(count);
  for (size_t j = 0; j < count; ++j) {
    engine::Label* line = makeLabel(0, entryText(entries[j]), entries[j].color);
    if (line == nullptr) continue;
    // The last line keeps its natural size; only the lines above it are held to the grid.
    if (j + 1 < count) {
      // Rows share the view's height: three entries in a view 300 high get 100 each. Stacked lines
      // use textHeight instead.
      const float height = linedMode == TextLinedRows ? view.height / static_cast<float>(count) : textHeight;
      fitNodeSize(line, 0, height, true);
      setLabelMaxWidth(line, limitWidth, true);
    }
    holder->addChild(line);
    lines.push_back(line);
  }
  if (lines.empty()) {
    textSize = engine::Size(lineWidth, getHeight(holder));
    return holder;
  }
  // Done before the lines are placed, because stacked positions are computed from their heights.
  setNodesScaleMin(lines);

  const size_t n = lines.size();
  if (linedMode == TextLinedRows) {
    for (size_t j = 0; j < n; ++j) {
      lines[j]->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
      // With three lines in a view 300 high the tops lie at 300, 200 and 100, first entry
      // uppermost.
      lines[j]->setPosition(lineWidth / 2, static_cast<float>(n - j) * view.height / static_cast<float>(n));
    }
  } else {
    for (size_t k = n; k-- > 0;) {
      lines[k]->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
      lines[k]->setPosition(lineWidth / 2, 0);
      if (k + 1 < n) lines[k]->setPositionY(getPosTop(lines[k + 1]) + getHeight(lines[k]) * lineGap);
    }
  }
  textSize = engine::Size(lineWidth, getPosTop(lines.front()) - getPosBottom(lines.back()));
  return holder;
}

void TextPanel::updateButtons() {
  const float height = kArrowHeightShare * srect.size.height;
  const float middle = getPosXmiddle(frame);
  for (MenuItemImageZoom2* arrow : {upArrow, downArrow}) {
    fitNodeSize(arrow, 0, height, true);
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  }
  // Arrow centres sit a tenth of the arrow's height outside the frame: for an srect height of 1000
  // the arrows are 80 high and centred 8 beyond the edge.
  upArrow->setPosition(middle, getPosTop(frame) + 0.1f * height);
  downArrow->setPosition(middle, getPosBottom(frame) - 0.1f * height);
  upArrow->updateScaleOrigin();
  downArrow->updateScaleOrigin();
}

void TextPanel::updateButtonsEnabled() {
  // Arrows can show only if text and view heights differ by more than a rounding error. At 0
  // percent the upper one is hidden, at 100 the lower one.
  const bool scrollable =
      buttonsEnabled && std::fabs(scrollView->getInnerContainerSize().height - viewSize().height) > 0.001f;
  const float percent = scrollView->getScrollPercent();
  const bool up = scrollable && percent > 0;
  const bool down = scrollable && percent < 100;
  upArrow->setEnabled(up);
  upArrow->setVisible(up);
  downArrow->setEnabled(down);
  downArrow->setVisible(down);
}

void TextPanel::updateContentSize() { setContentSize(frame->getContentSize()); }

void TextPanel::scrollUp() { scrollUpHeld = true; }

void TextPanel::scrollDown() { scrollDownHeld = true; }

// Acts once the gathered time exceeds kTickSeconds, then starts again from zero, dropping the
// excess. Refreshing the arrows here lets them follow scrolling done by dragging too.
void TextPanel::think(float dt) {
  timer += dt;
  if (timer <= kTickSeconds) return;
  timer = 0;
  updateButtonsEnabled();
  if (scrollUpHeld) {
    // The flag lasts while the arrow stays selected, giving one step per tick. Each scroll takes a
    // tick's length, so a held arrow moves on steadily, and the clamp stops it at the ends.
    if (upArrow->getSelectedStatus()) {
      const float target = std::clamp(scrollView->getScrollPercent() - kScrollStepPercent, 0.0f, 100.0f);
      scrollView->scrollToPercent(target, kTickSeconds, false);
    } else {
      scrollUpHeld = false;
    }
  }
  if (scrollDownHeld) {
    if (downArrow->getSelectedStatus()) {
      const float target = std::clamp(scrollView->getScrollPercent() + kScrollStepPercent, 0.0f, 100.0f);
      scrollView->scrollToPercent(target, kTickSeconds, false);
    } else {
      scrollDownHeld = false;
    }
  }
}

std::string TextPanel::entryText(const TextMemory& entry) {
  // The id is looked up at every rebuild, which is how updateLanguages brings in the new language;
  // literal text stays as given.
  return entry.stringId >= 1 ? GameApp::str(entry.stringId) : entry.text;
}

engine::Label* TextPanel::makeLabel(int textId, const std::string& text, const engine::Color3B& color) const {
  // White, font scale 1, unwrapped, plain, the default font, as every panel text.
  return Dialog::createText(textId, text, color);
}

engine::Size TextPanel::viewSize() const { return scrollView->getContentSize(); }
