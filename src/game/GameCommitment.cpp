// The deal's commitment on the table: before the first bid of a single game a small frame shows the SHA-256
// of the seed and the nonce; the game's last score sheet reveals the seed and the nonce below its rows.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "game/Game.h"
#include "ui/Dialog.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

constexpr int kCommitmentZOrder = 11;
// The frame picture's fixed border; the texts keep a part of it clear.
constexpr float kFrameInset = 34;
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kHexColour{255, 236, 160};
// The hex is set in the plain system font, where every digit is told apart at a small size.
constexpr const char* kHexFont = "Arial";

// 64 hex digits as two lines of 32, which fit a narrow frame at a readable size.
std::string twoLines(const std::string& hex) {
  const size_t half = hex.size() / 2;
  return hex.substr(0, half) + "\n" + hex.substr(half);
}

engine::Label* hexLabel(const std::string& hex, int tag) {
  engine::Label* label = Dialog::createText(0, twoLines(hex), kHexColour, 1, 0, false, false, kHexFont);
  if (label != nullptr) label->setTag(tag);
  return label;
}

// Scales a label to the height, then down to the width when it is wider.
void fitInto(engine::Node* label, float width, float height) {
  fitNodeSize(label, 0, height, true);
  if (getWidth(label) > width) fitNodeSize(label, width, 0, true);
}

}  // namespace

bool Game::commitmentWanted() const {
  return tableStarted && !isMultiplayer && saveIsExist() && gstate.round == 0 && gstate.step >= 0 && gstate.step <= 2 &&
         !historyShown;
}

engine::Rect Game::commitmentArea() const {
  if (isLandscape) {
    // The band below the hand, between the two table buttons.
    const float left = selectButton != nullptr ? getPosRight(selectButton, true) : crect.getMinX();
    const float right = backButton != nullptr ? getPosLeft(backButton, true) : crect.getMaxX();
    const float bottom = bannerMargin.height;
    const float top = handYLow - cardHeight * 0.5f;
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
  }
  // Portrait: the gap below the partner's plate, between the opponents' plates and above the bid panel.
  if (topPanel == nullptr || leftPanel == nullptr || rightPanel == nullptr) return {};
  const float left = getPosRight(leftPanel, true);
  const float right = getPosLeft(rightPanel, true);
  const float top = getPosBottom(topPanel, true);
  float bottom = getPosYmiddle(leftPanel, true);
  if (const engine::Node* bid = getChildByTag(kTagBidFrame)) bottom = std::max(bottom, getPosTop(bid, true));
  return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

void Game::updateCommitment() {
  if (!commitmentWanted()) {
    if (commitmentShown) removeChildByTag(kTagCommitment);
    commitmentShown = false;
    return;
  }
  const engine::Rect area = commitmentArea();
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
  if (commitmentShown && getChildByTag(kTagCommitment) != nullptr && same(area.origin.x, commitmentPlace.origin.x) &&
      same(area.origin.y, commitmentPlace.origin.y) && same(area.size.width, commitmentPlace.size.width) &&
      same(area.size.height, commitmentPlace.size.height))
    return;
  removeChildByTag(kTagCommitment);
  commitmentShown = true;
  commitmentPlace = area;
  const std::string hex = dealCommitment();
  if (hex.empty() || area.size.width < 2 * kFrameInset || area.size.height < 2 * kFrameInset) return;

  engine::Label* caption = Dialog::createText(TEXT_DEAL_COMMITMENT, std::string(), kWhite, 1, 0, true);
  engine::Label* value = hexLabel(hex, kTagCommitmentHex);
  if (caption == nullptr || value == nullptr) return;
  const float padX = std::min(kFrameInset * 0.8f, area.size.width * 0.06f);
  const float padY = std::min(kFrameInset * 0.45f, area.size.height * 0.08f);
  const float innerW = area.size.width * 0.96f - 2 * padX;
  const float innerH = area.size.height * 0.94f - 2 * padY;
  const float gap = innerH * 0.04f;
  fitInto(caption, innerW, std::min(textHeight * 0.7f, (innerH - gap) * 0.34f));
  fitInto(value, innerW, std::min(textHeight * 1.4f, innerH - gap - getHeight(caption)));

  const float w = std::max(getWidth(caption), getWidth(value)) + 2 * padX;
  const float h = getHeight(caption) + gap + getHeight(value) + 2 * padY;
  engine::NineSliceSprite* frame = Dialog::createFrame(w, h);
  if (frame == nullptr) return;
  const engine::Size size = frame->getContentSize();
  frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  frame->setPosition(worldToNode(engine::Vec2(area.getMidX(), area.getMidY())));
  frame->setTag(kTagCommitment);
  addChild(frame, kCommitmentZOrder);
  const float contentH = getHeight(caption) + gap + getHeight(value);
  value->setAnchorPoint(engine::Vec2(0.5f, 0));
  value->setPosition(size.width / 2, (size.height - contentH) / 2);
  caption->setAnchorPoint(engine::Vec2(0.5f, 0));
  caption->setPosition(size.width / 2, getPosTop(value) + gap);
  frame->addChild(caption);
  frame->addChild(value);
}

bool Game::dealRevealShown() const {
  if (gstate.step != 5 || dealCommitment().empty()) return false;
  GameResult we, them;
  thinkGameResults(we, them);
  return isGameFinal(we.scoreAfter, them.scoreAfter);
}

float Game::dealRevealHeight() const {
  const float line = textHeight * 0.6f;
  const float gap = textHeight * 0.1f;
  // The seed's line, the secret's caption, the secret's two lines.
  return line + gap + line + gap + 2 * line * 0.8f + gap * 2;
}

void Game::addDealReveal(engine::Node* sheet, float x0, float y0, float width) {
  const float line = textHeight * 0.6f;
  const float gap = textHeight * 0.1f;
  engine::Label* seedCaption = Dialog::createText(TEXT_DEAL_SEED, std::string(), kWhite, 1, 0, true);
  engine::Label* seed = Dialog::createText(0, std::to_string(dealSeed), kHexColour, 1, 0, false, false, kHexFont);
  engine::Label* nonceCaption = Dialog::createText(TEXT_DEAL_SECRET, std::string(), kWhite, 1, 0, true);
  engine::Label* nonce = hexLabel(dealNonce, kTagRevealNonce);
  if (seedCaption == nullptr || seed == nullptr || nonceCaption == nullptr || nonce == nullptr) return;
  seed->setTag(kTagRevealSeed);

  fitInto(nonce, width, 2 * line * 0.8f);
  nonce->setAnchorPoint(engine::Vec2(0, 0));
  nonce->setPosition(x0, y0);
  fitInto(nonceCaption, width, line);
  nonceCaption->setAnchorPoint(engine::Vec2(0, 0));
  nonceCaption->setPosition(x0, getPosTop(nonce) + gap);
  // The seed follows its caption on one line; both shrink together when the line is too long.
  fitNodeSize(seedCaption, 0, line, true);
  fitNodeSize(seed, 0, line * 0.8f, true);
  const float space = line * 0.3f;
  const float lineWidth = getWidth(seedCaption) + space + getWidth(seed);
  if (lineWidth > width) {
    const float k = width / lineWidth;
    seedCaption->setScale(seedCaption->getScaleX() * k);
    seed->setScale(seed->getScaleX() * k);
  }
  seedCaption->setAnchorPoint(engine::Vec2(0, 0));
  seedCaption->setPosition(x0, getPosTop(nonceCaption) + gap);
  seed->setAnchorPoint(engine::Vec2(0, 0));
  seed->setPosition(getPosRight(seedCaption) + space * std::min(1.0f, width / lineWidth), getPosBottom(seedCaption));
  for (engine::Label* label : {seedCaption, seed, nonceCaption, nonce}) sheet->addChild(label);
}
