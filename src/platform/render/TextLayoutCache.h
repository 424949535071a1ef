#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Geometry.h"
#include "platform/ui/TextLayout.h"

namespace vitrina::ui {
class FontMetrics;
}

namespace vitrina::render {

// The layouts of the labels drawn, one per label, kept from frame to frame so that text is laid
// out again only when something it depends on changes: the text, its rectangle (width and height),
// the font size, the pixels per unit it is drawn at, or the alignment, wrap and ellipsis. The font
// is the cache's own for its whole life. A label is named by any address that is unique to it
// while it is drawn (its component); a layout not asked for during a frame is dropped at that
// frame's end, so a label that goes away leaves nothing behind, and an address reused by another
// label finds its own inputs compared like any other. UI thread only.
class TextLayoutCache {
 public:
  explicit TextLayoutCache(ui::FontMetrics& metrics) : metrics_(metrics) {}

  // The layout of `text` for `label`, as ui::LayOutText gives it: the one kept for `label` when
  // every input is what it was, else laid out now and kept. Valid until the next Get for the same
  // label or the EndFrame of a frame in which it was not asked for.
  const ui::TextLayoutResult& Get(const void* label, std::string_view text, engine::Rect box, float fontSize, float pixelsPerUnit,
                                  const ui::TextLayoutOptions& options);
  // Ends a frame: drops the layouts that were not asked for since the previous EndFrame.
  void EndFrame();

  std::size_t size() const { return entries_.size(); }
  // How many layouts Get has made (the ones it did not find kept).
  long long layoutsMade() const { return layoutsMade_; }

 private:
  struct Entry {
    std::string text;
    engine::Rect box;
    float fontSize = 0;
    float pixelsPerUnit = 0;
    ui::TextLayoutOptions options;
    ui::TextLayoutResult layout;
    bool used = false;
  };

  ui::FontMetrics& metrics_;
  std::unordered_map<const void*, Entry> entries_;
  long long layoutsMade_ = 0;
};

}  // namespace vitrina::render
