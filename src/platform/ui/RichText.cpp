/*
 * Splits markup into plain text and link ranges, and finds the link under a screen point. SetText
 * fills visible_ and links_, counting characters as UTF-8 code points. LocalLayout places the
 * glyphs of visible_, and FindIntersectingLink looks up the index of the glyph that was hit in the
 * link ranges, so the layout must number characters the same way. Style tags are removed from the
 * text and have no other effect here.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/FontMetrics.h"

namespace vitrina::ui {

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character, so the two bytes C3 A9 count as one.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// linkId is filled only for OpenLink.
struct Tag {
  enum class Kind { OpenLink, CloseLink, Style } kind;
  std::string linkId;
};

// The tag that `body` (the text between '<' and '>') is, if it is one this label knows.
std::optional<Tag> ParseTag(std::string_view body) {
  const std::string lower = Lower(body);
  if (lower == "/link") return Tag{Tag::Kind::CloseLink, {}};
  // The prefix is matched in any case, but the id is cut from the original body and keeps its
  // case. One matching pair of quotes is removed, so link="Ab" gives Ab.
  if (lower.rfind("link=", 0) == 0) {
    std::string_view id = body.substr(5);
    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front()) id = id.substr(1, id.size() - 2);
    return Tag{Tag::Kind::OpenLink, std::string(id)};
  }
  for (const char* style : {"b", "i", "u", "s", "/b", "/i", "/u", "/s", "/color", "/size"}) {
    if (lower == style) return Tag{Tag::Kind::Style, {}};
  }
  if (lower.rfind("color=", 0) == 0 || lower.rfind("size=", 0) == 0) return Tag{Tag::Kind::Style, {}};
  return std::nullopt;
}

}  // namespace

// For "Hi <link=a>you</link>!" the visible text is "Hi you!" and the link has first 3 and count 3.
// An unknown tag, or a '<' with no '>' after it, stays in the text as ordinary characters.
void RichText::SetText(std::string markup) {
  text_ = std::move(markup);
  visible_.clear();
  links_.clear();
  int shown = 0;
  Link* open = nullptr;  // the link being read; links_ grows only while none is
  auto close = [&] {
    if (open != nullptr) open->count = shown - open->first;
    open = nullptr;
  };
  const std::string_view text = text_;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t end = text.find('>', i + 1);
      if (end != std::string_view::npos) {
        if (const std::optional<Tag> tag = ParseTag(text.substr(i + 1, end - i - 1))) {
          // Links don't nest: a new opening tag ends the link before it. One that is never closed
          // runs to the end of the text.
          if (tag->kind != Tag::Kind::Style) close();
          if (tag->kind == Tag::Kind::OpenLink) {
            links_.push_back({tag->linkId, {}, shown, 0});
            open = &links_.back();
          }
          i = end + 1;
          continue;
        }
      }
    }
    std::size_t next = i + 1;
    while (next < text.size() && IsContinuationByte(text[next])) ++next;
    visible_.append(text.substr(i, next - i));
    if (open != nullptr) open->text.append(text.substr(i, next - i));
    ++shown;
    i = next;
  }
  close();
}

std::vector<RichText::Cell> RichText::LocalLayout() const {
  std::vector<Cell> cells;
  FontMetrics* metrics = runtime().Service<FontMetrics>();
  if (metrics == nullptr) return cells;
  // Laid out in the element's own units at the size the renderer draws it.
  const engine::Transform2D toCanvas = element().LocalToCanvas();
  const Camera* camera = element().Root().GetComponent<Camera>();
  // The root of the determinant is the scale by area, unaffected by rotation: a uniform scale of 2
  // has determinant 4 and gives 2.
  const float pixelsPerUnit =
      std::sqrt(std::abs(toCanvas.Determinant())) * (camera != nullptr && camera->enabled() ? camera->scale() : 1);
  const engine::Rect local{0, 0, element().rect().width, element().rect().height};
  for (const PlacedGlyph& g : LayOutText(*metrics, visible_, local, fontSize_, pixelsPerUnit, kLayout).glyphs) {
    // The ellipsis stands for no single character of visible_, so it gets no cell and can't hit a
    // link.
    if (g.index != PlacedGlyph::kEllipsis) cells.push_back({g.index, g.cell});
  }
  return cells;
}

// Under rotation the mapped bounds are larger than the glyphs, which is why the link test uses
// LocalLayout instead.
std::vector<RichText::Cell> RichText::Layout() const {
  std::vector<Cell> cells = LocalLayout();
  const engine::Transform2D toCanvas = element().LocalToCanvas();
  for (Cell& cell : cells) cell.rect = toCanvas.MapBounds(cell.rect);
  return cells;
}

int RichText::FindIntersectingLink(engine::Vec2 screenPoint, const Camera* camera) const {
  const engine::Transform2D toCanvas = element().LocalToCanvas();
  // An element scaled to nothing has no inverse transform, and no link can be hit on it.
  if (toCanvas.Determinant() == 0) return -1;
  const engine::Vec2 point = toCanvas.Inverse().Apply(Camera::ScreenToCanvas(camera, screenPoint));
  for (const Cell& cell : LocalLayout()) {
    // The first cell containing the point decides, even when its character is in no link and the
    // result is -1.
    if (cell.rect.Contains(point)) return LinkAt(cell.index);
  }
  return -1;
}

// The range excludes its end: first 3 and count 3 cover 3 to 5, and a link without text matches
// nothing.
int RichText::LinkAt(int index) const {
  for (std::size_t l = 0; l < links_.size(); ++l) {
    if (index >= links_[l].first && index < links_[l].first + links_[l].count) return static_cast<int>(l);
  }
  return -1;
}

}  // namespace vitrina::ui
