#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace vitrina::theme {

// The app's dark theme, for video: near-black surfaces, light text, one accent.
inline constexpr engine::Color kBackground{0.05f, 0.06f, 0.08f, 1};
inline constexpr engine::Color kSurface{0.10f, 0.11f, 0.14f, 1};
inline constexpr engine::Color kSurfaceRaised{0.15f, 0.16f, 0.20f, 1};
inline constexpr engine::Color kBar{0.08f, 0.09f, 0.12f, 1};
inline constexpr engine::Color kAccent{0.90f, 0.22f, 0.27f, 1};
inline constexpr engine::Color kText{0.95f, 0.95f, 0.96f, 1};
inline constexpr engine::Color kTextDim{0.62f, 0.64f, 0.70f, 1};
inline constexpr engine::Color kSeparator{0.20f, 0.21f, 0.26f, 1};
inline constexpr engine::Color kScrim{0, 0, 0, 0.6f};
inline constexpr engine::Color kBlack{0, 0, 0, 1};

// Heights in layout units (1/360 of the screen's short side).
inline constexpr float kActionBarHeight = 56;
inline constexpr float kRubricBarHeight = 44;
inline constexpr float kBannerHeight = 26;
// The least side of anything that takes taps.
inline constexpr float kTouchTarget = 48;
// The corners of cards, thumbnails, buttons, fields and banners.
inline constexpr float kCornerRadius = 8;
inline constexpr float kSmallCornerRadius = 6;

// A child of `parent`, `w` x `h` in the parent's units, `left` and `top` units from a point of the
// parent: its top-left corner, or the point `across` and `down` of its width and height from
// there (shares, 0 to 1). It keeps that place when the parent changes size (the screen turns).
inline engine::Element& Place(engine::Element& parent, const std::string& name, float left, float top, float w, float h,
                              float across = 0, float down = 0) {
  engine::Element& e = parent.CreateChild(name);
  e.SetAnchors({across, 1 - down}, {across, 1 - down});
  e.SetInsets({left, -top - h, -left - w, top});
  return e;
}

// Keeps `e` where it is now but from its parent's bottom edge, when the parent changes size.
inline void PinToBottom(engine::Element& e) {
  const engine::Rect r = e.rect();
  e.SetAnchors({e.anchorMin().x, 0}, {e.anchorMax().x, 0});
  e.SetRect(r);
}

// A child that keeps `top` units from the parent's top and `h` high, stretched across its width.
inline engine::Element& TopStrip(engine::Element& parent, const std::string& name, float top, float h) {
  engine::Element& e = parent.CreateChild(name);
  e.SetAnchors({0, 1}, {1, 1});
  e.SetInsets({0, -top - h, 0, top});
  return e;
}

// A child filling the parent but for the given insets (from its edges).
inline engine::Element& Fill(engine::Element& parent, const std::string& name, engine::EdgeInsets insets = {}) {
  engine::Element& e = parent.CreateChild(name);
  e.Stretch(insets);
  return e;
}

inline ui::ColorRect& Paint(engine::Element& e, engine::Color color) {
  ui::ColorRect& rect = e.AddComponent<ui::ColorRect>();
  rect.SetColor(color);
  return rect;
}

inline ui::Text& Label(engine::Element& e, const std::string& text, float size, engine::Color color = kText,
                       ui::TextLayoutOptions layout = {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, false, true}) {
  ui::Text& label = e.AddComponent<ui::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetLayout(layout);
  return label;
}

inline constexpr ui::TextLayoutOptions kCentred{ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle, false, true};

// A button over all of `e`, filled with `fill` and darker while pressed, with a centred label.
inline ui::Button& FilledButton(engine::Element& e, const std::string& text, engine::Color fill, engine::Color textColor) {
  Paint(e, fill).SetCornerRadius(kCornerRadius);
  ui::Button& button = e.AddComponent<ui::Button>();
  button.pressedColor = {0.75f, 0.75f, 0.78f, 1};
  Label(Fill(e, "Label", {8, 0, 8, 0}), text, 17, textColor, kCentred);
  return button;
}

}  // namespace vitrina::theme
