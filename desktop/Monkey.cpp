// The monkey user: choosing events, planning the fingers' strokes, the quit guard, and the checks after each
// event and frame with what a failure reports.
#include "desktop/Monkey.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "desktop/HeadlessDesktopHost.h"
#include "desktop/RobotUser.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "game/Game.h"
#include "screens/Privacy.h"
#include "storage/Profile.h"
#include "ui/CommandType.h"
#include "ui/Layer1.h"
#include "ui/Menu2.h"

namespace desktop {

namespace {

// Parts of the run's seed for the start frame and the events, so the two never draw from one stream.
constexpr uint32_t kStartFrameStream = 0x9e3779b9u;

struct KindWeight {
  const char* name;
  int weight;
};

// Relative weights, in the order of Monkey::Kind.
constexpr KindWeight kKindWeights[] = {
    {"tap-target", 34}, {"tap-anywhere", 12}, {"drag-targets", 10}, {"drag-anywhere", 4},
    {"two-fingers", 3}, {"back-key", 9},      {"rotate", 4},        {"resize", 3},
    {"language", 3},    {"background", 2},    {"wait", 16},
};

// The buttons that end the app: pressing them would end the run rather than test it.
bool isQuitTag(int tag) { return tag == CMD_EXIT || tag == CMD_PRIVACY_DECLINE; }

void collectItems(engine::Node& node, std::vector<engine::Node*>& out) {
  if (!node.isVisible()) return;
  if (dynamic_cast<engine::MenuItem*>(&node) != nullptr) {
    if (isPressable(node) && !isQuitTag(node.getTag())) out.push_back(&node);
  } else if (node.getTag() == Game::kTagResults && dynamic_cast<Game*>(node.getParent()) != nullptr) {
    out.push_back(&node);
  }
  for (engine::Node* child : node.getChildren()) collectItems(*child, out);
}

// A finger that begins on a quit button a person could press now, or that moves or lifts over a quit button of
// the menu following that finger (which presses what the finger is over, paused or not).
bool hitsQuitItem(const engine::Node& node, engine::Vec2 world, bool began) {
  if (!node.isVisible()) return false;
  if (began) {
    if (dynamic_cast<const engine::MenuItem*>(&node) != nullptr && isQuitTag(node.getTag()) && isPressable(node) &&
        node.hitTest(world)) {
      return true;
    }
  } else if (const auto* menu = dynamic_cast<const Menu2*>(&node); menu != nullptr && menu->isTracking()) {
    for (const engine::Node* child : menu->getChildren()) {
      const auto* item = dynamic_cast<const engine::MenuItem*>(child);
      if (item != nullptr && isQuitTag(item->getTag()) && item->isVisible() && item->isEnabled() &&
          item->hitTest(world)) {
        return true;
      }
    }
  }
  for (const engine::Node* child : node.getChildren()) {
    if (hitsQuitItem(*child, world, began)) return true;
  }
  return false;
}

const char* phaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began:
      return "began";
    case engine::TouchPhase::Moved:
      return "moved";
    case engine::TouchPhase::Ended:
      return "ended";
    case engine::TouchPhase::Cancelled:
      return "cancelled";
    case engine::TouchPhase::Held:
      return "held";
  }
  return "?";
}

std::string pointText(engine::Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f,%.0f", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

std::string nodeText(const engine::Node& node) {
  const Layer1* layer = Layer1::getTopLayer1(const_cast<engine::Node*>(&node));
  return "tag " + std::to_string(node.getTag()) + (layer != nullptr ? " of " + layer->getLayerNameBase() : "");
}

}  // namespace

MonkeyFrame monkeyStartFrame(uint32_t seed) {
  std::mt19937 pick(seed ^ kStartFrameStream);
  constexpr auto kCount = static_cast<uint32_t>(std::size(kMonkeyFrames));
  MonkeyFrame frame = kMonkeyFrames[pick() % kCount];
  if (pick() % 2 == 0) std::swap(frame.width, frame.height);
  return frame;
}

Monkey::Monkey(HeadlessDesktopHost& host, uint32_t seed) : host_(host), seed_(seed), rng_(seed) {
  // One run in four lays out every size change, as the desktop window does; the others act as a phone, where
  // only a rotation changes the layout.
  if (app != nullptr) app->setLayoutOnEverySizeChange(below(4) == 0);
}

uint32_t Monkey::below(uint32_t bound) {
  // Multiply and shift rather than a standard distribution, whose draws differ between libraries.
  return static_cast<uint32_t>((static_cast<uint64_t>(rng_()) * bound) >> 32);
}

Monkey::Kind Monkey::chooseKind() {
  int total = 0;
  for (const KindWeight& kind : kKindWeights) total += kind.weight;
  int pick = static_cast<int>(below(static_cast<uint32_t>(total)));
  for (size_t i = 0; i < std::size(kKindWeights); ++i) {
    pick -= kKindWeights[i].weight;
    if (pick < 0) return static_cast<Kind>(i);
  }
  return Kind::Wait;
}

engine::Vec2 Monkey::anywhere() {
  const engine::Size frame = engine::Director::getInstance()->getView()->getFrameSize();
  return {static_cast<float>(below(static_cast<uint32_t>(frame.width))),
          static_cast<float>(below(static_cast<uint32_t>(frame.height)))};
}

bool Monkey::pickTarget(engine::Vec2& pixels, std::string& what) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  const engine::View* view = engine::Director::getInstance()->getView();
  if (scene == nullptr || view == nullptr) return false;
  std::vector<engine::Node*> targets;
  collectItems(*scene, targets);
  // At the table the monkey mostly plays on, so that rounds and games end under its hands too.
  if (game != nullptr && chance(kStayInGamePercent)) {
    std::erase_if(targets, [](const engine::Node* node) { return node->getTag() == CMD_BACK; });
  }
  // And it mostly keeps the game it has, so that games reach their end and what follows it.
  if (Game::saveIsExist() && chance(kStayInGamePercent)) {
    std::erase_if(targets, [](const engine::Node* node) { return node->getTag() == CMD_NEW_GAME_CONFIRM; });
  }
  if (targets.empty()) return false;
  const engine::Node& target = *targets[below(static_cast<uint32_t>(targets.size()))];
  const engine::Size size = target.getContentSize();
  // A point inside the middle four fifths, as a finger lands somewhere on a button rather than at its centre.
  const engine::Vec2 local(size.width * (0.1f + 0.8f * static_cast<float>(below(1000)) / 1000),
                           size.height * (0.1f + 0.8f * static_cast<float>(below(1000)) / 1000));
  pixels = view->worldToFrame(target.getWorldTransform().apply(local));
  what = nodeText(target);
  return true;
}

void Monkey::planStroke(int id, engine::Vec2 from, engine::Vec2 to, uint64_t start, int moves) {
  steps_.push_back({start, engine::TouchPhase::Began, id, from});
  uint64_t frame = start;
  for (int i = 1; i <= moves; ++i) {
    frame += below(3);
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    steps_.push_back({frame, engine::TouchPhase::Moved, id, from + (to - from) * t});
  }
  steps_.push_back({frame + below(3), engine::TouchPhase::Ended, id, to});
}

bool Monkey::isQuitPoint(engine::Vec2 pixels, bool began) const {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  const engine::View* view = engine::Director::getInstance()->getView();
  if (scene == nullptr || view == nullptr) return false;
  return hitsQuitItem(*scene, view->frameToWorld(pixels), began);
}

bool Monkey::dispatch(const TouchStep& step) {
  TouchStep sent = step;
  if (step.phase == engine::TouchPhase::Began) {
    if (isQuitPoint(step.pixels, true)) {
      ++quitsHeldBack_;
      // The whole stroke goes: it never touched the screen.
      std::erase_if(steps_, [&step](const TouchStep& other) { return other.id == step.id; });
      return true;
    }
    fingersDown_.insert(step.id);
  } else if (!fingersDown_.contains(step.id)) {
    return true;
  } else if (step.phase != engine::TouchPhase::Cancelled && isQuitPoint(step.pixels, false)) {
    ++quitsHeldBack_;
    sent.phase = engine::TouchPhase::Cancelled;
    std::erase_if(steps_, [&step](const TouchStep& other) { return other.id == step.id; });
  }
  if (sent.phase == engine::TouchPhase::Ended || sent.phase == engine::TouchPhase::Cancelled) {
    fingersDown_.erase(step.id);
  }
  host_.touch(sent.phase, sent.id, sent.pixels);
  return check(false, std::string("finger ") + std::to_string(sent.id) + " " + phaseName(sent.phase) + " at " +
                          pointText(sent.pixels));
}

void Monkey::cancelFingers() {
  steps_.clear();
  const std::set<int> down = fingersDown_;
  fingersDown_.clear();
  for (int id : down) host_.touch(engine::TouchPhase::Cancelled, id, engine::Vec2(0, 0));
}

void Monkey::resize(int width, int height, const std::string& what) {
  host_.engineHost().resizeFrame(width, height);
  note(what + " to " + std::to_string(width) + "x" + std::to_string(height));
}

void Monkey::switchLanguage() {
  // What the options' language button does, from whatever screen is up, as a change of the device's language.
  Profile::nextLang();
  Profile::save();
  GameApp::loadStrings();
  Layer1::procLayers(PROC_LANGUAGE, 0);
  note("language " + Profile::lang);
}

void Monkey::act(Kind kind) {
  const uint64_t now = RobotUser::currentFrame();
  ++kinds_[kKindWeights[static_cast<size_t>(kind)].name];
  switch (kind) {
    case Kind::TapTarget:
    case Kind::TapAnywhere: {
      engine::Vec2 at;
      std::string what = "anywhere";
      if (kind == Kind::TapAnywhere || !pickTarget(at, what)) at = anywhere();
      // Most taps lift at once; some hold the finger for a while.
      const uint64_t lift = now + 1 + (chance(20) ? below(40) : 0);
      steps_.push_back({now, engine::TouchPhase::Began, 0, at});
      steps_.push_back({lift, engine::TouchPhase::Ended, 0, at});
      note("tap " + what + " at " + pointText(at));
      return;
    }
    case Kind::DragTargets:
    case Kind::DragAnywhere: {
      engine::Vec2 from, to;
      std::string whatFrom = "anywhere", whatTo = "anywhere";
      if (kind == Kind::DragAnywhere || !pickTarget(from, whatFrom)) from = anywhere();
      if (kind == Kind::DragAnywhere || !pickTarget(to, whatTo)) to = anywhere();
      planStroke(0, from, to, now, 1 + static_cast<int>(below(6)));
      note("drag from " + whatFrom + " at " + pointText(from) + " to " + whatTo + " at " + pointText(to));
      return;
    }
    case Kind::TwoFingers: {
      engine::Vec2 first, second;
      std::string whatFirst = "anywhere", whatSecond = "anywhere";
      if (!pickTarget(first, whatFirst)) first = anywhere();
      if (!pickTarget(second, whatSecond)) second = anywhere();
      planStroke(0, first, first, now, static_cast<int>(below(3)));
      planStroke(1, second, second, now + below(3), static_cast<int>(below(3)));
      std::stable_sort(steps_.begin(), steps_.end(),
                       [](const TouchStep& a, const TouchStep& b) { return a.frame < b.frame; });
      note("two fingers on " + whatFirst + " and " + whatSecond);
      return;
    }
    case Kind::BackKey:
      if (Privacy::instance != nullptr) {
        ++quitsHeldBack_;
        note("back key held back on the privacy screen");
        return;
      }
      host_.engineHost().key(engine::KeyCode::Back, true);
      host_.engineHost().key(engine::KeyCode::Back, false);
      note("back key");
      return;
    case Kind::Rotate: {
      const engine::Size frame = engine::Director::getInstance()->getView()->getFrameSize();
      resize(static_cast<int>(frame.height), static_cast<int>(frame.width), "rotate");
      return;
    }
    case Kind::Resize: {
      MonkeyFrame frame = kMonkeyFrames[below(static_cast<uint32_t>(std::size(kMonkeyFrames)))];
      if (chance(50)) std::swap(frame.width, frame.height);
      resize(frame.width, frame.height, "resize");
      return;
    }
    case Kind::Language:
      switchLanguage();
      return;
    case Kind::Background:
      // Going away takes the fingers off the screen first.
      cancelFingers();
      host_.engineHost().enterBackground();
      inBackground_ = true;
      foregroundAt_ = now + 1 + below(kMaxBackgroundFrames);
      note("background until frame " + std::to_string(foregroundAt_));
      return;
    case Kind::Wait:
      // Not an event: the game goes on by itself meanwhile.
      nextEventFrame_ = now + below(kLongWaitFrames);
      return;
  }
}

bool Monkey::beforeFrame() {
  if (!failure_.empty()) return false;
  const uint64_t now = RobotUser::currentFrame();
  while (!steps_.empty() && steps_.front().frame <= now) {
    const TouchStep step = steps_.front();
    steps_.pop_front();
    if (!dispatch(step)) return false;
  }
  if (inBackground_) {
    if (now < foregroundAt_) return true;
    inBackground_ = false;
    host_.engineHost().enterForeground();
    note("foreground");
    return check(false, "foreground");
  }
  if (now < nextEventFrame_) return true;
  Kind kind = chooseKind();
  if (kind == Kind::BackKey && game != nullptr && chance(kStayInGamePercent)) kind = Kind::TapTarget;
  // One stroke at a time for each finger: a new touch waits until the fingers are up.
  const bool touching = !steps_.empty() || !fingersDown_.empty();
  if (touching && (kind == Kind::TapTarget || kind == Kind::TapAnywhere || kind == Kind::DragTargets ||
                   kind == Kind::DragAnywhere || kind == Kind::TwoFingers)) {
    kind = Kind::Wait;
  }
  act(kind);
  if (kind != Kind::Wait) nextEventFrame_ = now + below(chance(10) ? 60 : 12);
  // The first touch of a stroke goes out now, before the frame, like the others when their frame comes.
  while (!steps_.empty() && steps_.front().frame <= now) {
    const TouchStep step = steps_.front();
    steps_.pop_front();
    if (!dispatch(step)) return false;
  }
  return check(false, recent_.empty() ? std::string() : recent_.back());
}

bool Monkey::afterFrame() {
  if (!failure_.empty()) return false;
  lookAround();
  return check(true, "the frame");
}

void Monkey::stop() {
  cancelFingers();
  if (inBackground_) {
    inBackground_ = false;
    host_.engineHost().enterForeground();
  }
}

void Monkey::lookAround() {
  for (const Layer1* layer : Layer1::layers) screens_.insert(layer->getLayerNameBase());
  if (Privacy::instance != nullptr) screens_.insert("PRIVACY");
  const GameState& g = Game::gstate;
  if (g.exist && lastRound_ >= 0 && g.round == lastRound_ + 1) ++roundsConfirmed_;
  lastRound_ = g.exist ? g.round : -1;
  if (Game::end_score_we != lastEndWe_ || Game::end_score_them != lastEndThem_) ++gamesFinished_;
  lastEndWe_ = Game::end_score_we;
  lastEndThem_ = Game::end_score_them;
}

void Monkey::note(const std::string& what) {
  ++events_;
  const std::string line =
      "frame " + std::to_string(RobotUser::currentFrame()) + " event " + std::to_string(events_) + ": " + what;
  for (const char c : line + "\n") {
    digest_ ^= static_cast<unsigned char>(c);
    digest_ *= 1099511628211ull;
  }
  // SPADES_MONKEY_TRACE set: every event goes to stderr as it happens, with the layers it met.
  if (std::getenv("SPADES_MONKEY_TRACE") != nullptr) {
    std::string layers;
    for (const Layer1* layer : Layer1::layers) {
      layers += " " + layer->getLayerName() + "(paused " + std::to_string(layer->getPauseCount()) +
                (layer->hasPendingCommand() ? ", command pending" : "") + ")";
    }
    const GameState& g = Game::gstate;
    const std::string table = game == nullptr ? std::string()
                                              : std::string(game->isMoveNow() ? " moving" : "") +
                                                    (game->isAnimating() ? " animating" : "") +
                                                    (game->isWaitingOpponents() ? " waiting" : "");
    std::fprintf(stderr, "%s; layers:%s; game %s round %d step %d tricks %zu%s\n", line.c_str(), layers.c_str(),
                 g.exist ? "on" : "off", g.round, g.step, g.history.size(), table.c_str());
  }
  recent_.push_back(line);
  if (recent_.size() > kEventsRemembered) recent_.pop_front();
}

bool Monkey::check(bool afterFrame, const std::string& what) {
  const std::string fault = invariants_.check(afterFrame);
  if (fault.empty()) return true;
  failure_ = "seed " + std::to_string(seed_) + ", frame " + std::to_string(RobotUser::currentFrame()) + ", after " +
             (afterFrame ? std::string("the frame") : what) + ": " + fault + "\nthe events before it:\n";
  for (const std::string& line : recent_) failure_ += "  " + line + "\n";
  return false;
}

std::string Monkey::summary() const {
  std::string text = std::to_string(events_) + " events (";
  bool first = true;
  for (const auto& [name, count] : kinds_) {
    text += (first ? "" : ", ") + name + " " + std::to_string(count);
    first = false;
  }
  text += "), " + std::to_string(quitsHeldBack_) + " quits held back, " + std::to_string(roundsConfirmed_) +
          " rounds confirmed, " + std::to_string(gamesFinished_) + " games finished; seen:";
  for (const std::string& screen : screens_) text += " " + screen;
  return text;
}

uint64_t Monkey::digest() const {
  const GameState& g = Game::gstate;
  uint64_t value = digest_;
  for (const int part :
       {static_cast<int>(g.exist), g.round, g.step, g.score_we, g.score_them, static_cast<int>(g.history.size())}) {
    value ^= static_cast<uint64_t>(static_cast<uint32_t>(part));
    value *= 1099511628211ull;
  }
  return value;
}

}  // namespace desktop
