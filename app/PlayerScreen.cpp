/*
 * Builds the player screen as one element tree under parts.areas and wires its components to each
 * other by plain pointers. The screen element holds a PlayVideoManager whose single section is the
 * page, and the page stacks the video's title, the related list and the player area. Inside that
 * area, taps and slider moves are handed to one VideoPlayerController, while an animation machine
 * on the same element chooses which centre control is visible. A FullscreenLayout on the page
 * receives the area and the elements to hide around it. The navigation activity and parts.areas
 * must exist before the build starts, since both are dereferenced at once.
 */
#include "PlayerScreen.h"

#include <memory>
#include <string>

#include "FullscreenLayout.h"
#include "PlayerAnimations.h"
#include "PlayerIcons.h"
#include "Animations.h"
#include "CellTemplates.h"
#include "Theme.h"
#include "browse/PlayVideoManager.h"
#include "browse/RelatedESDelegate.h"
#include "navigation/ActionBar.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/NavigationActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Spinner.h"
#include "player/VideoPlayerController.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

// 16:9 across the 360 units of the short side.
constexpr float kPlayerHeight = 360.0f * 9 / 16;
constexpr float kControlsHeight = theme::kTouchTarget;
constexpr float kTimeSize = 14;
constexpr float kThumb = 14;
constexpr float kTrack = 4;
constexpr float kCentreSize = 64;
constexpr float kTitleHeight = 56;
constexpr float kBannerHeight = 32;

const ui::CellTemplate& RelatedCellTemplate() {
  // A function-local static is built on the first call and keeps its address from then on, so the
  // pointer stored in the related list's delegate stays valid after the build returns.
  static const ui::CellTemplate cell("Cell", templates::RelatedCellOf);
  return cell;
}

// A button showing `icon`, the built-in icon `iconName`, bound to `action`.
template <typename Action>
engine::Element& IconButton(engine::Element& e, const std::shared_ptr<const ui::Texture>& icon, const std::string& iconName,
                            Action action) {
  ui::Picture& picture = e.AddComponent<ui::Picture>();
  picture.SetTexture(icon);
  picture.SetPreserveAspect(true);
  picture.SetAddress("icon:" + iconName);
  // Without a texture uploader the icon set holds null pointers. The picture is then left unshown,
  // but the button below is still added and its action still subscribed.
  picture.SetPictureShown(icon != nullptr);
  ui::Button& button = e.AddComponent<ui::Button>();
  button.pressedColor = {0.7f, 0.7f, 0.75f, 1};
  button.onClick.Subscribe(std::move(action));
  return e;
}

// The centre controls, one shown at a time by the area's machine.
void BuildCentre(engine::Element& area, VideoPlayerController& controller, const icons::PlayerSet& icons) {
  // The name "Centre" and the children's names are the paths the PlayerControls clips switch on
  // and off ("Centre/PlayButton"). Renaming one here without its entry there would detach it from
  // the machine.
  engine::Element& centre = area.CreateChild("Centre");
  centre.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // Insets run left, bottom, right, top. Both anchors meet at the area's middle, so -32 on each
  // side opens a 64 by 64 box around that point.
  centre.SetInsets({-kCentreSize / 2, -kCentreSize / 2, -kCentreSize / 2, -kCentreSize / 2});

  engine::Element& spinner = theme::Fill(centre, "Spinner", {12, 12, 12, 12});
  spinner.AddComponent<ui::Spinner>();
  // The subscriptions capture the controller by reference. It sits on the area, above these
  // buttons in the tree, and has to live as long as they can be tapped.
  IconButton(theme::Fill(centre, "PlayButton"), icons.play, "play", [&controller] { controller.Play(); });
  IconButton(theme::Fill(centre, "PauseButton"), icons.pause, "pause", [&controller] { controller.Pause(); });
  IconButton(theme::Fill(centre, "ReplayButton"), icons.replay, "replay", [&controller] { controller.Replay(); });
  IconButton(theme::Fill(centre, "RetryButton"), icons.retry, "retry", [&controller] { controller.Retry(); });
  engine::Element& message = centre.CreateChild("ErrorMessage");
  message.SetAnchors({0.5f, 0}, {0.5f, 0});
  // Hangs below the centre box, from 4 to 30 units under its lower edge and 300 wide, so that it
  // does not cover the retry button shown in the same state.
  message.SetInsets({-150, -30, -150, 4});
  theme::Label(message, "No se puede reproducir el vídeo", 14, theme::kText, theme::kCentred);
}

// The strip over the area's bottom edge: elapsed time, bar, duration, cast and full screen, each a
// whole touch target high; the full-screen button's picture.
ui::Picture& BuildControls(engine::Element& area, VideoPlayerController& controller, const icons::PlayerSet& icons) {
  engine::Element& strip = area.CreateChild("Controls");
  strip.SetAnchors({0, 0}, {1, 0});
  strip.SetInsets({0, 0, 0, -kControlsHeight});
  theme::Paint(strip, theme::kScrim);

  auto leftAt = [&strip](const std::string& name, float left, float width) -> engine::Element& {
    // Both anchors are on the strip's left edge, so the right inset is the negated far side: left
    // 4 and width 50 give an inset of -54, and the element spans 4 to 54.
    engine::Element& e = strip.CreateChild(name);
    e.SetAnchors({0, 0}, {0, 1});
    e.SetInsets({left, 0, -(left + width), 0});
    return e;
  };
  auto rightAt = [&strip](const std::string& name, float right, float width) -> engine::Element& {
    engine::Element& e = strip.CreateChild(name);
    // Mirrors leftAt from the right edge: `right` is the gap to that edge. Full screen takes the
    // first touch target, cast the second, and the duration the 50 units after them.
    e.SetAnchors({1, 0}, {1, 1});
    e.SetInsets({-(right + width), 0, right, 0});
    return e;
  };
  constexpr float kTime = 50;
  const float button = theme::kTouchTarget;
  controller.initTime = &theme::Label(leftAt("ElapsedTime", 4, kTime), "00:00", kTimeSize, theme::kText, theme::kCentred);
  engine::Element& fullscreen = IconButton(rightAt("FullscreenButton", 0, button), icons.enterFullscreen, "enter-fullscreen",
                                           [&controller] { controller.ToggleFullscreen(); });
  IconButton(rightAt("CastButton", button, button), icons.cast, "cast", [&controller] { controller.Cast(); });
  controller.finalTime =
      &theme::Label(rightAt("Duration", 2 * button, kTime), "00:00", kTimeSize, theme::kText, theme::kCentred);

  // The bar fills what the fixed items leave: it starts at 4 + 50 = 54 and stops two buttons and a
  // time label short of the right edge. Changing the width of any of them means changing these
  // sums.
  const float barLeft = 4 + kTime, barRight = 2 * button + kTime;
  engine::Element& background = strip.CreateChild("TimeBarBackground");
  background.Stretch({barLeft + kThumb / 2, (kControlsHeight - kTrack) / 2, barRight + kThumb / 2, (kControlsHeight - kTrack) / 2});
  theme::Paint(background, theme::kSeparator).SetCornerRadius(kTrack / 2);
  controller.backgroundBar = &background.AddComponent<ui::Picture>();
  engine::Element& barElement = strip.CreateChild("TimeBar");
  // The slider takes the strip's whole height, not just the track's, which makes it easier to
  // grab.
  barElement.Stretch({barLeft, 0, barRight, 0});
  ui::Slider& bar = barElement.AddComponent<ui::Slider>();
  bar.trackColor = theme::kSeparator;
  bar.fillColor = theme::kAccent;
  bar.handleSize = kThumb;
  bar.trackThickness = kTrack;
  controller.bar = &bar;
  bar.onValueChanged.Subscribe([&controller](float value) { controller.OnTimeBarChanged(value); });
  // IconButton has just added this picture, so the lookup cannot come back null.
  return *fullscreen.GetComponent<ui::Picture>();
}

// The badge over the picture's top-left corner that marks a live channel.
engine::Element& BuildLiveBadge(engine::Element& area) {
  engine::Element& badge = area.CreateChild("LiveBadge");
  badge.SetAnchors({0, 1}, {0, 1});
  // Spans 10 to 102 units from the left and 10 to 34 from the top, which makes it 92 by 24.
  badge.SetInsets({10, -34, -102, 10});
  theme::Paint(badge, theme::kAccent).SetCornerRadius(theme::kCornerRadius);
  theme::Label(theme::Fill(badge, "Label"), "EN DIRECTO", 13, theme::kText, theme::kCentred);
  badge.SetActive(false);
  return badge;
}

// The banner over the top of the area after a resume: where the video goes on from, and the
// StartOverButton. Hidden until the controller shows it.
void BuildResumeBanner(engine::Element& area, VideoPlayerController& controller) {
  engine::Element& banner = theme::TopStrip(area, "ResumeBanner", 8, kBannerHeight);
  // TopStrip has already set the vertical placement. Its bottom and top insets are passed back
  // unchanged, and only the sides move in by 8.
  banner.SetInsets({8, banner.insets().bottom, 8, banner.insets().top});
  theme::Paint(banner, theme::kScrim).SetCornerRadius(theme::kCornerRadius);
  controller.resumeBanner = &banner;
  // The right inset of 136 keeps the text clear of the button, whose left edge lies 132 units from
  // the banner's right side, with 4 units between them.
  controller.resumeText = &theme::Label(theme::Fill(banner, "ResumeText", {10, 0, 136, 0}), "", 13);

  engine::Element& startOver = banner.CreateChild("StartOverButton");
  startOver.SetAnchors({1, 0}, {1, 1});
  startOver.SetInsets({-132, 4, 4, 4});
  // White paint leaves the visible colour to the button's normal and pressed colours.
  theme::Paint(startOver, {1, 1, 1, 1}).SetCornerRadius(theme::kSmallCornerRadius);
  ui::Button& button = startOver.AddComponent<ui::Button>();
  button.normalColor = theme::kAccent;
  button.pressedColor = {0.7f, 0.16f, 0.2f, 1};
  button.onClick.Subscribe([&controller] { controller.StartOver(); });
  theme::Label(theme::Fill(startOver, "Label"), "Desde el principio", 13, theme::kText, theme::kCentred);
  banner.SetActive(false);
}

}  // namespace

void BuildPlayerScreen(ScreenParts& parts) {
  const icons::PlayerSet icons = icons::MakePlayer(parts.nav->runtime());
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& screen = theme::Fill(*parts.areas, "PlayerScreen");
  // Slides in from the right, over the main menu.
  screen.AddComponent<anim::Animator>(animations::Page({360, 0}, false, notifier));
  PlayVideoManager& player = screen.AddComponent<PlayVideoManager>();

  engine::Element& pageElement = theme::Fill(screen, "PlayerPage");
  // The page has a machine of its own, with an added "fullscreen" parameter. The controller and
  // the layout are both given this machine, not the screen's sliding one.
  anim::Animator& pageMachine = pageElement.AddComponent<anim::Animator>(animations::Page({0, 0}, false, notifier, {"fullscreen"}));
  Section& page = pageElement.AddComponent<Section>();
  player.sectionList = {&page};
  theme::Paint(pageElement, theme::kBackground);

  // Where the player area ends. The title starts 4 units lower and is 56 high, and the list starts
  // at 64, leaving 4 units between them.
  const float below = theme::kActionBarHeight + kPlayerHeight;
  engine::Element& title = theme::TopStrip(pageElement, "VideoTitle", below + 4, kTitleHeight);
  title.SetInsets({16, title.insets().bottom, 16, title.insets().top});
  ui::Text& titleText = theme::Label(title, "", 18, theme::kText,
                                     {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, true, true});

  engine::Element& listElement = theme::Fill(pageElement, "RelatedList", {0, 0, 0, below + kTitleHeight + 8});
  listElement.AddComponent<ui::RectMask>();
  ui::RecyclingListView& list = listElement.AddComponent<ui::RecyclingListView>();
  RelatedESDelegate& related = listElement.AddComponent<RelatedESDelegate>();
  related.scroller = &list;
  related.cellTemplate = &RelatedCellTemplate();
  player.resDelegate = &related;

  // Last of the page, so that in full screen it covers the rest.
  engine::Element& area = theme::TopStrip(pageElement, "PlayerArea", theme::kActionBarHeight, kPlayerHeight);
  theme::Paint(area, theme::kBlack);
  media::VideoPlayer& videoPlayer = area.AddComponent<media::VideoPlayer>();
  // The settings file was refused at start when its value is not whole seconds above 0.
  if (const AppSettings* settings = area.screen().runtime().Service<AppSettings>()) {
    // An absent setting falls back to the default; without the AppSettings service the call is
    // skipped and the player keeps its own timeout.
    videoPlayer.SetStallTimeout(static_cast<double>(
        settings->StreamStallTimeout().value_or(AppSettings::kDefaultStreamStallTimeout).count()));
  }
  area.AddComponent<anim::Animator>(animations::PlayerControls());
  VideoPlayerController& controller = area.AddComponent<VideoPlayerController>();
  controller.parentAnimator = &pageMachine;
  player.vController = &controller;

  // Created before the controls, so that they lie over the video and the tap button covering it.
  engine::Element& video = theme::Fill(area, "Video");
  ui::Picture& picture = video.AddComponent<ui::Picture>();
  videoPlayer.SetPicture(&picture);
  ui::Button& tap = video.AddComponent<ui::Button>();
  // Equal colours keep the picture from changing tint while a finger is down.
  tap.pressedColor = tap.normalColor;
  tap.onClick.Subscribe([&controller] { controller.ShowControls(); });
  BuildCentre(area, controller, icons);
  ui::Picture& fullscreenPicture = BuildControls(area, controller, icons);
  player.liveBadge = &BuildLiveBadge(area);
  BuildResumeBanner(area, controller);

  FullscreenLayout& layout = pageElement.AddComponent<FullscreenLayout>();
  layout.machine = &pageMachine;
  layout.area = &area;
  layout.hidden = {&title, &listElement};
  // The bar is optional and looked up only now, so it must be built before this screen to be among
  // the hidden elements.
  if (parts.bar != nullptr) layout.hidden.push_back(&parts.bar->element());
  layout.button = &fullscreenPicture;
  // Both icons are shared pointers, so the layout can hold them after the local icon set is gone.
  layout.enterIcon = icons.enterFullscreen;
  layout.leaveIcon = icons.leaveFullscreen;

  // The title follows the video given to the screen: the related list's SetVideo is the screen's.
  player.title = &titleText;
  // Appending gives the screen the next index among the activity's sections, so the order in which
  // screens are built decides their area numbers.
  parts.nav->sectionList.push_back(&player);
}

}  // namespace vitrina
