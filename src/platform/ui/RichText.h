#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/TextLayout.h"

namespace vitrina::ui {

class Camera;

// A text label with rich-text markup, drawn inside its element's rectangle.
//
// Markup: <link="id">shown text</link> marks a link (the quotes may be double, single or
// absent); <b>, <i>, <u>, <s>, <color=...> and <size=...> and their closing tags are recognised
// and dropped from the shown text (they do not change the layout). Tag names are matched without
// regard to case. Anything else, a lone '<' included, is shown as written. A link opened inside
// another ends the first; a link never closed runs to the end.
//
// Layout: the shown text as TextLayout places it with kLayout (from the top left, wrapping at
// spaces within the rectangle's width; "\n" ends a line), measured with the runtime's
// ui::FontMetrics at the size the renderer draws it, so a character is hit where it is drawn.
// Without that service (no renderer, no font) there is no layout and no link is hit.
// UI thread only.
class RichText : public engine::Component {
 public:
  static constexpr TextLayoutOptions kLayout{HorizontalAlignment::Left, VerticalAlignment::Top, true, false};

  struct Link {
    std::string id;
    std::string text;  // the link's shown text
    int first = 0;     // index of its first character in the shown text, in code points
    int count = 0;     // its length in code points
  };
  // A character cell of the layout: on the element's canvas (screen pixels for a root without a
  // camera) from Layout(), the upright box around it when the element is rotated.
  struct Cell {
    int index;  // code point index in the shown text
    engine::Rect rect;
  };

  const std::string& text() const { return text_; }
  void SetText(std::string markup);
  // The text as shown: the markup without its tags.
  const std::string& visibleText() const { return visible_; }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  engine::Color color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  // The colour of the links' text.
  engine::Color linkColor() const { return linkColor_; }
  void SetLinkColor(engine::Color color) { linkColor_ = color; }
  // The index in links() of the link holding the character at `index` of the shown text, or -1.
  int LinkAt(int index) const;

  const std::vector<Link>& links() const { return links_; }
  std::vector<Cell> Layout() const;

  // The index in links() of the link under `screenPoint` seen through `camera` (null for a screen
  // overlay), or -1 when the point is over no character of a link.
  int FindIntersectingLink(engine::Vec2 screenPoint, const Camera* camera) const;

 private:
  // The cells in the element's own coordinates (before its scale, rotation and offset).
  std::vector<Cell> LocalLayout() const;

  std::string text_;
  std::string visible_;
  std::vector<Link> links_;
  float fontSize_ = 24;
  engine::Color color_{1, 1, 1, 1};
  engine::Color linkColor_{0.45f, 0.7f, 1, 1};
};

}  // namespace vitrina::ui
