#include "CellTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "Animations.h"
#include "TextMeasure.h"
#include "Theme.h"
#include "browse/MainMenuManager.h"
#include "browse/RelatedESDelegate.h"
#include "browse/RubricButton.h"
#include "browse/VideoCellRelated.h"
#include "cells/VideoCell.h"
#include "cells/WatchProgress.h"
#include "images/ImageURL.h"
#include "live/CarouselPosition.h"
#include "live/PhotoViewManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Toggle.h"

namespace vitrina::templates {

namespace {

constexpr float kCardWidth = 300;
constexpr float kCardHeight = 290;

// The room between a bar button's edges and its label.
constexpr float kBarLabelInset = 12;
constexpr float kProgressHeight = 3;

// The thumbnail of a cell or card: a picture bound through an ImageURL, drawn over a placeholder
// colour on the same element.
ImageURL& Thumbnail(engine::Element& thumb) {
  // The order matters for the look: the placeholder paint goes on first and the picture over it,
  // so the colour shows until there is a picture.
  theme::Paint(thumb, theme::kSurfaceRaised);
  thumb.AddComponent<ui::Picture>();
  return thumb.AddComponent<ImageURL>();
}

// The bar of how far the cell's video was watched, kProgressHeight units high along the bottom of
// `cell` within `left` and `right` units of its sides, `bottom` units up; hidden until its video
// is in progress.
void ProgressBar(engine::Element& cell, VideoCell& video, float left, float right, float bottom) {
  engine::Element& bar = cell.CreateChild("Progress");
  bar.SetAnchors({0, 0}, {1, 0});
  bar.SetInsets({left, bottom, right, -(bottom + kProgressHeight)});
  WatchProgress& progress = bar.AddComponent<WatchProgress>();
  progress.track = &theme::Fill(bar, "Track");
  theme::Paint(*progress.track, theme::kSeparator);
  progress.fill = &progress.track->CreateChild("Fill");
  theme::Paint(*progress.fill, theme::kAccent);
  progress.track->SetActive(false);
  video.progreso = &progress;
}

engine::Element& Card(engine::Element& parent, int slot, float w, float h) {
  engine::Element& card = parent.CreateChild("Card " + std::to_string(slot));
  card.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  card.SetInsets({-w / 2, -h / 2, -w / 2, -h / 2});
  theme::Paint(card, theme::kSurface);
  ui::CanvasGroup& group = card.AddComponent<ui::CanvasGroup>();
  group.SetBlocksRaycasts(slot == 0);
  group.SetInteractable(slot == 0);
  VideoCell& video = card.AddComponent<VideoCell>();
  video.onTap.Subscribe(&MainMenuManager::OpenVideo);

  engine::Element& thumb = card.CreateChild("Thumbnail");
  thumb.SetAnchors({0, 1}, {1, 1});
  const float thumbHeight = (w - 16) * 9 / 16;
  thumb.SetInsets({8, -8 - thumbHeight, 8, 8});
  video.imagen = &Thumbnail(thumb);

  engine::Element& title = card.CreateChild("Title");
  title.Stretch({12, 8, 12, 16 + thumbHeight});
  video.titulo = &theme::Label(title, "", 17, theme::kText,
                               {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, true, true});
  ProgressBar(card, video, 0, 0, 0);
  return card;
}

// A video cell of a list, `height` units high (the list sizes its width): thumbnail at the left,
// title beside it, the cell a button that taps the cell, under it a separator line when asked,
// and the bar of how far its video was watched.
template <typename Cell>
Cell& ListCellOf(engine::Element& cell, float height, bool separator) {
  cell.SetRect({0, 0, 360, height});
  theme::Paint(cell, theme::kBackground);
  Cell& video = cell.AddComponent<Cell>();
  ui::Button& button = cell.AddComponent<ui::Button>();
  button.pressedColor = {1.6f, 1.6f, 1.8f, 1};
  button.onClick.Subscribe([&video] { video._ONCLICK(); });

  engine::Element& thumb = cell.CreateChild("Thumbnail");
  thumb.SetAnchors({0, 0.5f}, {0, 0.5f});
  thumb.SetInsets({12, -33.75f, -132, -33.75f});
  video.imagen = &Thumbnail(thumb);

  engine::Element& title = cell.CreateChild("Title");
  title.Stretch({144, 8, 12, 8});
  video.titulo = &theme::Label(title, "", 15, theme::kText,
                               {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, true, true});

  if (separator) {
    engine::Element& line = cell.CreateChild("Separator");
    line.SetAnchors({0, 0}, {1, 0});
    line.SetInsets({144, 0, 0, -1});
    theme::Paint(line, theme::kSeparator);
  }
  ProgressBar(cell, video, 12, 12, 3);
  return video;
}

}  // namespace

ui::ListCell& VideoCellOf(engine::Element& cell) {
  VideoCell& video = ListCellOf<VideoCell>(cell, 80, true);
  video.onTap.Subscribe(&MainMenuManager::OpenVideo);
  return video;
}

ui::ListCell& RelatedCellOf(engine::Element& cell) {
  return ListCellOf<VideoCellRelated>(cell, RelatedESDelegate::kCellSize, false);
}

RubricButton& RubricButtonOf(engine::Element& parent, bool drawer) {
  engine::Element& e = parent.CreateChild(drawer ? "DrawerRubric" : "RubricButton");
  // The bar button's width of 104 is only a starting value; RubricButtonWidth gives the width that
  // fits once the label has its text.
  e.SetRect(drawer ? engine::Rect{0, 0, 247.5f, 44} : engine::Rect{0, 0, 104, theme::kRubricBarHeight});
  theme::Paint(e, {1, 1, 1, 1});
  ui::Toggle& toggle = e.AddComponent<ui::Toggle>();
  toggle.normalColor = drawer ? theme::kSurface : theme::kBar;
  toggle.onColor = drawer ? theme::kSurfaceRaised : theme::kAccent;
  toggle.pressedColor = theme::kSurfaceRaised;
  RubricButton& button = e.AddComponent<RubricButton>();
  engine::Element& label = e.CreateChild("Label");
  label.Stretch(drawer ? engine::EdgeInsets{20, 0, 6, 0} : engine::EdgeInsets{kBarLabelInset, 0, kBarLabelInset, 0});
  button.text = &theme::Label(label, "", drawer ? 16 : 14, theme::kText,
                              drawer ? ui::TextLayoutOptions{ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, false, true}
                                     : theme::kCentred);
  return button;
}

PhotoViewManager& Carousel(engine::Element& element) {
  static const std::vector<std::string> rotations = {"Tilt_Left", "Tilt_Right", "Tilt_Slight"};
  PhotoViewManager& carousel = element.AddComponent<PhotoViewManager>();
  carousel.rotationsName = rotations;
  std::shared_ptr<const anim::Controller> cardMachine = animations::Card(rotations, {-4, 3.5f, 1.5f}, 420);
  std::vector<anim::Animator*> slots(PhotoViewManager::kSlots);
  // Drawn from the last card to the front one.
  for (int slot = PhotoViewManager::kSlots - 1; slot >= 0; --slot) {
    engine::Element& card = Card(element, slot, kCardWidth, kCardHeight);
    slots[static_cast<std::size_t>(slot)] = &card.AddComponent<anim::Animator>(cardMachine);
  }
  carousel.animators = slots;

  engine::Element& position = element.CreateChild("CarouselPosition");
  position.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  position.SetInsets({-60, -kCardHeight / 2 - 40, -60, kCardHeight / 2 + 14});
  CarouselPosition& shown = position.AddComponent<CarouselPosition>();
  shown.carousel = &carousel;
  shown.label = &theme::Label(position, "", 15, theme::kTextDim, theme::kCentred);
  return carousel;
}

float RubricButtonWidth(const RubricButton& button) {
  if (button.text == nullptr) return 0;
  // A text measured at 60 units gives 60 + 24 + 1 = 85. An empty label or a failed measurement
  // gives 0, which callers must treat as "no width known" and not as a size.
  const engine::Vec2 size = MeasureText(button.runtime(), button.text->text(), button.text->fontSize(), 0, false);
  // One unit more, so that rounding in the label's own layout never cuts what was measured.
  return size.x > 0 ? size.x + 2 * kBarLabelInset + 1 : 0;
}

}  // namespace vitrina::templates
