// Screen metrics: orientation, design resolution, the banner, the work area, srect and crect, and rotation.
#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/View.h"
#include "platform/PlatformCalls.h"
#include "screens/Privacy.h"
#include "ui/Layer1.h"

engine::Rect srect;
engine::Rect crect;
float LANDHOLE = 0;

bool GameApp::isTabletFrame(float width, float height) {
  const float shorter = width < height ? width : height;
  const float longer = width < height ? height : width;
  if (longer <= 0) return false;
  return shorter / longer > 0.7f;
}

float GameApp::bannerHeightFor(float fraction, float visibleHeight) {
  if (fraction <= 0) return 0;
  return 5 + fraction * visibleHeight;
}

void GameApp::applyFrameMetrics() {
  engine::View* view = engine::Director::getInstance()->getView();
  if (view == nullptr) return;
  const engine::Size frame = view->getFrameSize();
  isLandscape = frame.height < frame.width;
  if (isLandscape) {
    view->setDesignResolution(kDesignLong * RESSCALE, kDesignShort * RESSCALE, engine::ResolutionPolicy::FixedHeight);
  } else {
    view->setDesignResolution(kDesignShort * RESSCALE, kDesignLong * RESSCALE, engine::ResolutionPolicy::FixedWidth);
  }
  const engine::Size visible = view->getVisibleSize();
  visibleWidth = visible.width;
  visibleHeight = visible.height;
  bannerHeight = bannerHeightFor(systemGetBannerAdHeightPercent(), visibleHeight);
  pendingOrientation.settle(isLandscape);
}

void GameApp::updateAllSizes() {
  areaLeft = 0;
  areaWidth = visibleWidth;
  areaHeight = visibleHeight;
  bottomInset = 0;
  // The banner sits below the area in portrait only; in landscape it covers part of the side.
  if (!isLandscape) {
    bottomInset = bannerHeight;
    areaHeight = visibleHeight - bannerHeight;
  }
  areaRight = areaLeft + areaWidth;
  areaMidX = areaLeft + areaWidth * 0.5f;
  areaTop = bottomInset + areaHeight;
  areaMidY = bottomInset + areaHeight * 0.5f;

  srect = isLandscape ? engine::Rect(0, 0, visibleWidth, visibleHeight)
                      : engine::Rect(0, 0, visibleWidth, visibleHeight - bannerHeight);
  crect = isLandscape ? engine::Rect(srect.origin.x + LANDHOLE, srect.origin.y, srect.size.width - 2 * LANDHOLE,
                                     srect.size.height)
                      : srect;
}

void GameApp::onScreenSizeChanged(int width, int height) {
  // Compared with where the screens are heading, not with isLandscape: while a rotation is being applied
  // isLandscape may still be the old value, and turning back meanwhile must not be taken for "no change".
  const uint32_t ticket = pendingOrientation.request(height < width, layoutOnEverySizeChange);
  if (ticket == 0) return;
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // Only the latest change matters: an older one still waiting would lay the screens out twice.
  scheduler->dropQueuedFunctions();
  // Through the global, so a change still queued when the application goes does not reach a dead object.
  scheduler->runOnEngineThread([width, height, ticket] {
    if (app == nullptr) return;
    app->doRotate(width, height);
    app->pendingOrientation.applied(ticket);
  });
}

void GameApp::doRotate(int width, int height) {
  engine::View* view = engine::Director::getInstance()->getView();
  if (view == nullptr) return;
  view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  applyFrameMetrics();
  updateAllSizes();
  // Newest first; a resize may close or open dialogs, so the live registry is re-read at every step.
  for (size_t i = Layer1::layers.size(); i-- > 0;) {
    if (i < Layer1::layers.size()) Layer1::layers[i]->resize();
  }
  // Not a registered layer, so it is told on its own.
  if (Privacy::instance != nullptr) Privacy::instance->resize();
}
