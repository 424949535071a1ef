#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/HeaderScrollHandler.h"
#include "navigation/HeaderScrollableScrollRect.h"
#include "navigation/Section.h"
#include "navigation/SubActivity.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina::testing {

constexpr float kFrame = 1.0f / 60.0f;
// Frames from a change of "show" to the end of its 0.25 s transition: the frame in which the
// transition starts, then 15 frames of 1/60 s.
constexpr int kTransitionFrames = 16;

// Pages on a real frame loop: every page has a fading "Show"/"Hide" machine whose states carry
// the AnimatedWindowAnimState notifier, so a hidden page has opacity 0 and a shown one opacity 1.
class PageFixture : public ::testing::Test {
 protected:
  struct Area {
    SubActivity* container;
    std::vector<Section*> pages;
  };

  // A full-screen page element under `parent` carrying the machine and a T.
  template <typename T = Section>
  T& AddPage(engine::Element& parent, const std::string& name) {
    engine::Element& e = parent.CreateChild(name);
    e.SetRect({0, 0, 720, 1280});
    e.AddComponent<anim::Animator>(controller);
    return e.AddComponent<T>();
  }

  // A container T with `count` plain pages "<name>.0", "<name>.1"... as its children and its
  // sectionList, the first one its default.
  template <typename T = SubActivity>
  Area AddArea(engine::Element& parent, const std::string& name, int count) {
    T& container = AddPage<T>(parent, name);
    Area area{&container, {}};
    for (int i = 0; i < count; ++i) area.pages.push_back(&AddPage(container.element(), name + "." + std::to_string(i)));
    container.sectionList = area.pages;
    return area;
  }

  struct HeaderAndList {
    HeaderScrollHandler* header;
    HeaderScrollableScrollRect* list;
  };

  // On a 720 x 1280 page: a 400-high header at the top, whose picture "foto" has a still
  // "SlideFoto" state (moved up by 400 at its end), over an 880-high vertical list of 2880.
  HeaderAndList AddHeaderAndList(engine::Element& page) {
    engine::Element& header = page.CreateChild("header");
    header.SetRect({0, 880, 720, 400});
    engine::Element& foto = header.CreateChild("foto");
    foto.SetRect({0, 0, 720, 400});
    anim::ControllerBuilder b;
    anim::Clip slide;
    slide.Set(anim::Property::OffsetY, anim::Curve::Linear(0, 400));
    b.AddState(HeaderScrollHandler::kSlideState).WithClip(slide);
    anim::Animator& image = foto.AddComponent<anim::Animator>(b.Build());
    image.SetSpeed(0);
    HeaderScrollHandler& handler = header.AddComponent<HeaderScrollHandler>();
    handler.imageAnim = &image;

    engine::Element& viewport = page.CreateChild("list");
    viewport.SetRect({0, 0, 720, 880});
    engine::Element& content = viewport.CreateChild("content");
    content.SetRect({0, 0, 720, 2880});
    HeaderScrollableScrollRect& list = viewport.AddComponent<HeaderScrollableScrollRect>();
    list.SetContent(&content);
    list.SetHorizontal(false);
    list.SetVerticalNormalizedPosition(1);
    return {&handler, &list};
  }

  void Step(int frames = 1) { runtime.StepFrames(frames, kFrame); }

  static float Opacity(const Section* s) { return s->element().opacity(); }
  static bool Animating(const Section* s) { return s->anim->IsInTransition(0); }

  engine::Runtime runtime;
  std::shared_ptr<AnimatedWindowAnimState> notifier = std::make_shared<AnimatedWindowAnimState>();
  std::shared_ptr<const anim::Controller> controller = anim::SectionController::Fade(notifier, 0.25f);
};

}  // namespace vitrina::testing
