/*
 * Builds two message banners on a root of their own and wires them into a FeedbackManager added to
 * that root. Banner makes one strip with an empty label; BuildFeedbackBanners hands the manager
 * both labels and the animator, so putting in text and starting the slide are left to it.
 */
#include "FeedbackScreen.h"

#include <string>

#include "Theme.h"
#include "account/FeedbackManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace vitrina {

namespace {

constexpr float kHeight = theme::kActionBarHeight;
constexpr engine::Color kGood{0.13f, 0.52f, 0.32f, 1};

ui::Text& Banner(engine::Element& root, const std::string& name, const std::string& labelName, engine::Color color) {
  engine::Element& banner = theme::TopStrip(root, name, 0, kHeight);
  // Drawn inside the strip, clear of the screen's edges, with round corners.
  ui::ColorRect& fill = theme::Paint(banner, color);
  fill.SetMargin({8, 4, 8, 4});
  fill.SetCornerRadius(theme::kCornerRadius);
  // Rests one strip height up, just past the top edge. The controller below is given the same
  // kHeight, so change both together.
  banner.SetOffset({0, kHeight});
  banner.SetActive(false);
  return theme::Label(theme::Fill(banner, labelName, {16, 0, 16, 0}), "", 16, theme::kText,
                      {ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle, true, true});
}

}  // namespace

void BuildFeedbackBanners(engine::Screen& screen) {
  engine::Element& root = screen.CreateRoot("Feedback");
  root.AddComponent<ui::Camera>().SetLayoutUnits(true);
  root.Stretch();
  root.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  FeedbackManager& feedback = root.AddComponent<FeedbackManager>();
  feedback.goodLabel = &Banner(root, "Good", "FeedbackGood", kGood);
  feedback.badLabel = &Banner(root, "Bad", "FeedbackBad", theme::kAccent);
  // "Good" and "Bad" must stay equal to the element names given to Banner.
  feedback.myAnim = &root.AddComponent<anim::Animator>(FeedbackManager::BannerController("Good", "Bad", 0, kHeight));
}

}  // namespace vitrina
