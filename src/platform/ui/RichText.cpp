#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/engine/Element.h"
#include "platform/ui/Camera.h"

namespace vitrina::ui {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::vector<std::string_view> CodePoints(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || !IsContinuationByte(text[i])) {
      result.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  return result;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct Tag {
  enum class Kind { OpenLink, CloseLink, Style } kind;
  std::string linkId;
};

// The tag that `body` (the text between '<' and '>') is, if it is one this label knows.
std::optional<Tag> ParseTag(std::string_view body) {
  const std::string lower = Lower(body);
  if (lower == "/link") return Tag{Tag::Kind::CloseLink, {}};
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

std::vector<RichText::Cell> RichText::Layout() const {
  std::vector<Cell> cells;
  const float advance = fontSize_ * kAdvance;
  if (advance <= 0) return cells;
  const float lineHeight = fontSize_ * kLineHeight;
  const float width = element().rect().width;
  const int columns = width > 0 ? std::max(1, static_cast<int>(std::floor(width / advance))) : std::numeric_limits<int>::max();
  const engine::Rect box = element().ScreenRect();
  const float s = element().WorldScale();
  const float top = box.y + box.height;

  const std::vector<std::string_view> chars = CodePoints(visible_);
  int line = 0;
  int column = 0;
  auto place = [&](int index) {
    cells.push_back({index, {box.x + column * advance * s, top - (line + 1) * lineHeight * s, advance * s, lineHeight * s}});
    ++column;
  };
  auto newLine = [&] {
    ++line;
    column = 0;
  };
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i] == "\n") {
      newLine();
      ++i;
    } else if (chars[i] == " ") {
      if (column < columns) place(static_cast<int>(i));
      ++i;
    } else {
      std::size_t end = i;
      while (end < chars.size() && chars[end] != " " && chars[end] != "\n") ++end;
      const int length = static_cast<int>(end - i);
      if (column > 0 && column + length > columns) newLine();
      for (; i < end; ++i) {
        if (column >= columns) newLine();
        place(static_cast<int>(i));
      }
    }
  }
  return cells;
}

int RichText::FindIntersectingLink(engine::Vec2 screenPoint, const Camera* camera) const {
  const engine::Vec2 point = Camera::ScreenToCanvas(camera, screenPoint);
  for (const Cell& cell : Layout()) {
    if (!cell.rect.Contains(point)) continue;
    for (std::size_t l = 0; l < links_.size(); ++l) {
      if (cell.index >= links_[l].first && cell.index < links_[l].first + links_[l].count) return static_cast<int>(l);
    }
    return -1;
  }
  return -1;
}

}  // namespace vitrina::ui
