/*
 * Places text in a box in three stages. DecodeUtf8 yields code points, LayOutText gathers them
 * into lines measured in whole-size font pixels, and the finished lines are aligned and converted
 * to the box's units. Wrapping and ellipsis cuts come before alignment, which depends on the final
 * number and widths of the lines. Glyph indices count code points, not bytes.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

#include "platform/ui/FontMetrics.h"

namespace vitrina::ui {

namespace {

constexpr char32_t kEllipsisCodePoint = U'\u2026';

struct LineGlyph {
  int index;
  char32_t codePoint;
  float advance;  // pixels
};

// `width` is the sum of the glyphs' advances in pixels, so glyphs must be added and removed
// together with their advance.
struct Line {
  std::vector<LineGlyph> glyphs;
  float width = 0;
  bool cut = false;

  void Add(const LineGlyph& g) {
    glyphs.push_back(g);
    width += g.advance;
  }
  void TrimTrailingSpaces() {
    while (!glyphs.empty() && glyphs.back().codePoint == U' ') {
      width -= glyphs.back().advance;
      glyphs.pop_back();
    }
  }
};

// Ends `line` in "…", dropping glyphs until it fits `limit` pixels.
void Cut(Line& line, float ellipsisAdvance, float limit) {
  line.TrimTrailingSpaces();
  while (!line.glyphs.empty() && line.width + ellipsisAdvance > limit) {
    line.width -= line.glyphs.back().advance;
    line.glyphs.pop_back();
    // Trimming again after each dropped glyph keeps a space from standing before the ellipsis. If
    // even the ellipsis is wider than the limit, it's still added alone.
    line.TrimTrailingSpaces();
  }
  line.Add({PlacedGlyph::kEllipsis, kEllipsisCodePoint, ellipsisAdvance});
  line.cut = true;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of bytes that follow, or -1 where it can't start a
    // character. The bytes E2 82 AC, for example, have two followers and combine to 0x20AC.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips only the one bad byte, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TextLayoutResult LayOutText(FontMetrics& metrics, std::string_view text, engine::Rect box, float fontSize, float pixelsPerUnit,
                            const TextLayoutOptions& options) {
  TextLayoutResult result;
  const int size = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
  if (size < 1 || text.empty()) return result;
  result.pixelSize = size;
  // Corrects for rounding to a whole pixel size: 13 units at 1.25 pixels each is 16.25, measured
  // at 16, and 13 / 16 = 0.8125 units per pixel brings the result back to the requested size.
  const float u = fontSize / static_cast<float>(size);
  result.unitsPerPixel = u;
  // A box without width sets no limit, so lines break only at line feeds.
  const float limit = box.width > 0 ? box.width / u : INFINITY;
  const float lineHeight = metrics.LineHeight(size);

  const std::vector<char32_t> cps = DecodeUtf8(text);
  std::vector<Line> lines(1);
  for (std::size_t i = 0; i < cps.size();) {
    const char32_t cp = cps[i];
    if (cp == U'\n') {
      lines.back().TrimTrailingSpaces();
      lines.emplace_back();
      ++i;
    } else if (cp == U' ' || !options.wrap) {
      const LineGlyph g{static_cast<int>(i), cp, metrics.Advance(cp, size)};
      // When wrapping, a space that doesn't fit is dropped instead of opening the next line.
      if (cp != U' ' || !options.wrap || lines.back().width + g.advance <= limit) lines.back().Add(g);
      ++i;
    } else {
      std::size_t end = i;
      float wordWidth = 0;
      std::vector<LineGlyph> word;
      while (end < cps.size() && cps[end] != U' ' && cps[end] != U'\n') {
        word.push_back({static_cast<int>(end), cps[end], metrics.Advance(cps[end], size)});
        wordWidth += word.back().advance;
        ++end;
      }
      // A word that doesn't fit moves down whole, unless the line is still empty.
      if (!lines.back().glyphs.empty() && lines.back().width + wordWidth > limit) {
        lines.back().TrimTrailingSpaces();
        lines.emplace_back();
      }
      for (const LineGlyph& g : word) {
        // Splits a word wider than a whole line: with a limit of 100 and advances of 30, three
        // glyphs go on each line. An empty line takes a glyph even if it's too wide, so no empty
        // lines are made.
        if (!lines.back().glyphs.empty() && lines.back().width + g.advance > limit) lines.emplace_back();
        lines.back().Add(g);
      }
      i = end;
    }
  }
  lines.back().TrimTrailingSpaces();

  if (options.ellipsis) {
    const float ellipsisAdvance = metrics.Advance(kEllipsisCodePoint, size);
    if (box.height > 0 && lineHeight > 0) {
      // The 0.01 absorbs rounding, so a box that works out at 2.995 lines holds 3. At least one
      // line is kept however low the box is.
      const std::size_t fit = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(box.height / u / lineHeight + 0.01f)));
      if (lines.size() > fit) {
        lines.resize(fit);
        // The last kept line gets an ellipsis even if it fits, to show that lines below it were
        // dropped.
        Cut(lines.back(), ellipsisAdvance, limit);
      }
    }
    for (Line& line : lines) {
      // The `cut` test prevents a second ellipsis on a line that stays too wide after its first
      // cut.
      if (!line.cut && line.width > limit) Cut(line, ellipsisAdvance, limit);
    }
  }

  const float blockHeight = static_cast<float>(lines.size()) * lineHeight * u;
  const float boxTop = box.y + box.height;
  // y grows upwards and `top` is the block's upper edge. Two lines of 20 centred in a box from 0
  // to 100 give 50 + 20 = 70, and the lines' lower edges lie at 50 and 30.
  const float top = options.vertical == VerticalAlignment::Top      ? boxTop
                    : options.vertical == VerticalAlignment::Middle ? box.y + box.height / 2 + blockHeight / 2
                                                                    : box.y + blockHeight;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    // Trailing spaces are already gone, so they don't shift centred or right-aligned text.
    const float w = line.width * u;
    float x = options.horizontal == HorizontalAlignment::Left     ? box.x
              : options.horizontal == HorizontalAlignment::Center ? box.x + (box.width - w) / 2
                                                                  : box.x + box.width - w;
    const float y = top - static_cast<float>(l + 1) * lineHeight * u;
    for (const LineGlyph& g : line.glyphs) {
      result.glyphs.push_back({g.index, g.codePoint, {x, y, g.advance * u, lineHeight * u}});
      x += g.advance * u;
    }
  }
  return result;
}

}  // namespace vitrina::ui
