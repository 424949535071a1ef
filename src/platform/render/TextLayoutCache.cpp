/*
 * Get compares a label's inputs with those stored in its entry and lays the text out again on a
 * difference, while EndFrame erases entries whose used flag Get has not set and clears the flag on
 * the rest.
 */
#include "platform/render/TextLayoutCache.h"

namespace vitrina::render {

const ui::TextLayoutResult& TextLayoutCache::Get(const void* label, std::string_view text, engine::Rect box, float fontSize,
                                                 float pixelsPerUnit, const ui::TextLayoutOptions& options) {
  const auto [it, added] = entries_.try_emplace(label);
  Entry& entry = it->second;
  entry.used = true;
  // A new entry must not pass as a hit: empty text with zero sizes could equal its defaults.
  if (!added && entry.text == text && entry.box == box && entry.fontSize == fontSize && entry.pixelsPerUnit == pixelsPerUnit &&
      entry.options == options) {
    return entry.layout;
  }
  entry.text.assign(text);
  entry.box = box;
  entry.fontSize = fontSize;
  entry.pixelsPerUnit = pixelsPerUnit;
  entry.options = options;
  entry.layout = ui::LayOutText(metrics_, text, box, fontSize, pixelsPerUnit, options);
  ++layoutsMade_;
  return entry.layout;
}

void TextLayoutCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace vitrina::render
