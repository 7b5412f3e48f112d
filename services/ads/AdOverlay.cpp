/*
 * Runs at most one full-screen advert at a time and works out what a renderer should draw over the
 * game. BeginFullScreen makes a shared session and queues timed jobs on it; the countdown job, an
 * early close, a click or the back key leads to Finish, which queues the closed report. Jobs
 * cannot be taken back from the queue, so each checks the session's flags before it acts. Banners
 * are held weakly and looked up afresh for each state or click.
 */
#include "services/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"
#include "services/ads/SandboxBannerView.h"

namespace services {

// Shared by active_ and the queued jobs, so it can outlive both its turn on the screen and the
// overlay itself.
struct AdOverlay::Session {
  AdOverlay* owner = nullptr;  // only read while the session has not ended
  uint64_t id = 0;
  AdFormat format = AdFormat::Interstitial;
  FullScreenPlan plan;
  double start = 0.0;
  bool countdownDone = false;
  bool ended = false;
  bool silenced = false;    // ended without a report
  bool holdsPause = false;  // the application is paused under it
  FullScreenListener listener;
};

namespace {
// Pixels per point, treating the screen as 360 points wide but never going below 1: 1080 pixels
// give 3, 320 give 1.
double Density(int screenWidth) { return std::max(1.0, screenWidth / 360.0); }
}  // namespace

AdOverlay::~AdOverlay() {
  // Timed jobs may still hold the session; they must find it over.
  if (active_) {
    active_->ended = true;
    active_->silenced = true;
    active_->listener = {};
    ReleasePause(*active_);
  }
}

// The flag makes a second call harmless, and keeps a session that never paused the application
// from resuming it.
void AdOverlay::ReleasePause(Session& session) {
  if (!session.holdsPause) return;
  session.holdsPause = false;
  engine::Application::SetPaused(false);
}

uint64_t AdOverlay::BeginFullScreen(AdFormat format, const FullScreenPlan& plan, FullScreenListener listener) {
  // An advert still running is replaced without any closed report to its listener.
  if (active_) EndSilently(active_->id);
  auto session = std::make_shared<Session>();
  session->owner = this;
  session->id = nextSession_++;
  session->format = format;
  session->plan = plan;
  session->start = engine::Time::realtimeAsDouble();
  // Taken out of the listener because Finish clears that, perhaps before the queued job below has
  // run.
  auto opened = std::move(listener.onOpened);
  session->listener = std::move(listener);
  active_ = session;

  // The advert takes the screen: the platform pauses the application under it, then reports.
  engine::MainThreadQueue::Post([session, opened = std::move(opened)] {
    // Tests silenced, not ended: an advert closed before this job runs must still report opened
    // before closed.
    if (session->silenced) return;
    session->holdsPause = true;
    engine::Application::SetPaused(true);
    if (opened) opened();
  });

  if (!plan.interactive && plan.closeEarly) {
    // Posted first, so that with a length of 0 the close still comes before the reward.
    engine::MainThreadQueue::PostAfterRealSeconds(plan.lengthSeconds / 2.0, [session] {
      // Checking ended first also protects owner, which may dangle once the overlay is destroyed.
      if (!session->ended) session->owner->Finish(session);
    });
  }
  engine::MainThreadQueue::PostAfterRealSeconds(plan.lengthSeconds, [session] {
    if (session->ended) return;
    session->countdownDone = true;
    if (session->plan.rewarded && session->listener.onEarned) session->listener.onEarned();
    // The handlers of the reward may have ended the advert, or the sandbox with it.
    if (!session->ended && !session->plan.interactive) session->owner->Finish(session);
  });
  return session->id;
}

void AdOverlay::Finish(std::shared_ptr<Session> session) {
  session->ended = true;
  // Frees the slot at once, so another advert may begin before the closed report has run.
  if (active_ == session) active_.reset();
  auto closed = std::move(session->listener.onClosed);
  session->listener = {};
  // The report of the close comes first, then the application resumes: not one frame of the
  // game runs between the two reports. The opened report, posted before, has run by then.
  engine::MainThreadQueue::Post([session, closed = std::move(closed)] {
    if (closed) closed();
    ReleasePause(*session);
  });
}

void AdOverlay::EndSilently(uint64_t session) {
  // Ids are not reused, so a late call for an older session cannot end the one now showing.
  if (!active_ || active_->id != session) return;
  active_->ended = true;
  active_->silenced = true;
  active_->listener = {};
  ReleasePause(*active_);
  active_.reset();
}

void AdOverlay::AddBanner(std::weak_ptr<SandboxBannerView> view) {
  // Dropping dead views at each addition keeps the list from growing with every banner ever made.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](const auto& w) { return w.expired(); }),
                 banners_.end());
  banners_.push_back(std::move(view));
}

std::shared_ptr<SandboxBannerView> AdOverlay::VisibleBanner() const {
  // Searched from the back, so of several visible banners the one added last is drawn and clicked.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    if (auto view = it->lock(); view && view->StripVisible()) return view;
  }
  return nullptr;
}

// Picks 32, 50 or 90 points by the screen's height in points. For 1080 x 1920 the density is 3,
// the height 640 points, so the banner gets 50 points, or 150 pixels.
int AdOverlay::SmartBannerHeight(int screenWidth, int screenHeight) {
  double density = Density(screenWidth);
  double heightPoints = screenHeight / density;
  int points = heightPoints <= 400.0 ? 32 : (heightPoints <= 720.0 ? 50 : 90);
  return static_cast<int>(std::lround(points * density));
}

PixelRect AdOverlay::BannerRect(const SandboxBannerView& view) const {
  int w = engine::Screen::width();
  int h = engine::Screen::height();
  double density = Density(w);
  PixelRect rect;
  AdSize size = view.size();
  if (size.smart) {
    rect.width = w;
    rect.height = SmartBannerHeight(w, h);
  } else {
    // A 320 x 50 banner on a screen 1080 wide becomes 960 x 150 pixels and starts at x = 60.
    rect.width = std::min(w, static_cast<int>(std::lround(size.width * density)));
    rect.height = static_cast<int>(std::lround(size.height * density));
  }
  rect.x = (w - rect.width) / 2;
  rect.y = view.position() == AdPosition::Bottom ? 0 : h - rect.height;
  return rect;
}

PixelRect AdOverlay::CloseButtonRect() {
  int w = engine::Screen::width();
  int h = engine::Screen::height();
  // A tenth of the shorter side, at least 24 pixels. On 1080 x 1920 the side is 108 and the margin
  // 36, which puts the corner at 936, 1776.
  int side = std::max(24, static_cast<int>(std::lround(0.1 * std::min(w, h))));
  int margin = side / 3;
  return {w - margin - side, h - margin - side, side, side};
}

AdOverlayState AdOverlay::State() const {
  AdOverlayState state;
  if (active_) {
    const Session& s = *active_;
    state.fullScreen = true;
    state.format = s.format;
    state.title = "Test advert";
    switch (s.format) {
      case AdFormat::Banner: state.text = "This is the test banner's page."; break;
      case AdFormat::Interstitial: state.text = "This is a test interstitial advert."; break;
      case AdFormat::Rewarded:
        state.text = s.countdownDone ? "Reward earned. Close the advert to go on."
                                     : "This is a test rewarded advert. Watch it to the end for the reward.";
        break;
    }
    double left = s.plan.lengthSeconds - (engine::Time::realtimeAsDouble() - s.start);
    // The clock may pass the end before the countdown job has run, hence the limit at 0; the
    // button waits for the job, not the clock.
    state.secondsLeft = s.countdownDone ? 0.0 : std::max(0.0, left);
    state.closeButtonVisible = s.countdownDone;
    state.closeButton = CloseButtonRect();
    state.closeLabel = "Close";
  }
  if (auto view = VisibleBanner()) {
    state.bannerVisible = true;
    state.banner = BannerRect(*view);
    state.bannerText = "Test banner";
  }
  return state;
}

bool AdOverlay::Click(double x, double y) {
  if (active_) {
    if (active_->countdownDone && CloseButtonRect().Contains(x, y)) Finish(active_);
    return true;
  }
  if (auto view = VisibleBanner(); view && BannerRect(*view).Contains(x, y)) {
    view->OpenPage();
    return true;
  }
  return false;
}

bool AdOverlay::Back() {
  if (!active_) return false;
  // Before the countdown is over this forfeits the reward, since the countdown job then finds the
  // session ended.
  Finish(active_);
  return true;
}

}  // namespace services
