#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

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
// Layout (deterministic, a fixed-width font model): every character (UTF-8 code point) of the
// shown text takes a cell kAdvance × fontSize wide and kLineHeight × fontSize high, in the
// element's units, lines running down from the rectangle's top-left corner. "\n" ends a line.
// When the rectangle has a width, lines wrap greedily at spaces to as many cells as fit (at
// least one); a word longer than a line is broken; spaces where a line wraps take no cell.
// UI thread only.
class RichText : public engine::Component {
 public:
  static constexpr float kAdvance = 0.6f;
  static constexpr float kLineHeight = 1.2f;

  struct Link {
    std::string id;
    std::string text;  // the link's shown text
    int first = 0;     // index of its first character in the shown text, in code points
    int count = 0;     // its length in code points
  };
  // A character cell of the layout, in screen pixels.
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

  const std::vector<Link>& links() const { return links_; }
  std::vector<Cell> Layout() const;

  // The index in links() of the link under `screenPoint` seen through `camera` (null for a screen
  // overlay), or -1 when the point is over no character of a link.
  int FindIntersectingLink(engine::Vec2 screenPoint, const Camera* camera) const;

 private:
  std::string text_;
  std::string visible_;
  std::vector<Link> links_;
  float fontSize_ = 24;
};

}  // namespace vitrina::ui
