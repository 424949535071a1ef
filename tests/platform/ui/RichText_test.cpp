#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RichText.h"

namespace vitrina::ui {
namespace {

using engine::Vec2;

// Labels measured with the font the renderer draws with, so cells are where glyphs are drawn.
class RichTextTest : public ::testing::Test {
 protected:
  RichTextTest() {
    std::string error;
    std::shared_ptr<render::FontLibrary> font = render::FontLibrary::Open(render::FontLibrary::kDefaultFontPath, error);
    EXPECT_NE(font, nullptr) << error;
    fonts = font.get();
    runtime.SetService<FontMetrics>(font);
  }

  // A label of font size 10 whose rectangle starts at (100, 500) and is 100 high.
  RichText& Label(const std::string& markup, float width) {
    engine::Element& e = runtime.screen().CreateRoot("label");
    e.SetRect({100, 500, width, 100});
    RichText& text = e.AddComponent<RichText>();
    text.SetFontSize(10);
    text.SetText(markup);
    return text;
  }
  // The layout cell of the character at `index` of the shown text.
  static engine::Rect CellOf(const RichText& text, int index) {
    for (const RichText::Cell& cell : text.Layout()) {
      if (cell.index == index) return cell.rect;
    }
    ADD_FAILURE() << "no cell for character " << index;
    return {};
  }
  static Vec2 Centre(const RichText& text, int index) { return CellOf(text, index).Center(); }
  // The line the character at `index` lies on, counted from the top.
  static int LineOf(const RichText& text, int index) {
    const engine::Rect cell = CellOf(text, index);
    return static_cast<int>(std::lround((600 - (cell.y + cell.height)) / cell.height));
  }
  float Width(const std::string& text) {
    float w = 0;
    for (char c : text) w += fonts->Advance(static_cast<char32_t>(c), 10);
    return w;
  }

  engine::Runtime runtime;
  render::FontLibrary* fonts = nullptr;
};

TEST_F(RichTextTest, TheLinkUnderAPointIsFoundAmongTwo) {
  RichText& text = Label("Lee los <link=\"terms\">términos</link> y la <link='info'>información</link>.", 0);
  EXPECT_EQ(text.visibleText(), "Lee los términos y la información.");
  ASSERT_EQ(text.links().size(), 2u);
  EXPECT_EQ(text.links()[0].id, "terms");
  EXPECT_EQ(text.links()[0].text, "términos");
  EXPECT_EQ(text.links()[1].id, "info");

  const engine::Rect line = CellOf(text, 9);
  struct Case {
    Vec2 point;
    int link;
  };
  const std::vector<Case> cases = {
      {Centre(text, 8), 0},    // "t" of términos, after 8 characters
      {Centre(text, 15), 0},   // its last letter
      {Centre(text, 16), -1},  // the space after it
      {Centre(text, 22), 1},   // "i" of información: code points, not bytes, count
      {Centre(text, 32), 1},
      {Centre(text, 33), -1},  // the full stop
      {Centre(text, 0), -1},
      {{line.Center().x, line.y - line.height / 2}, -1},  // below the only line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.FindIntersectingLink(c.point, nullptr), c.link) << c.point.x << "," << c.point.y;
  }
}

TEST_F(RichTextTest, LinesWrapAtSpacesWithinTheLabelsWidth) {
  // Just wider than "bbbbbbb": "aaaa bbbbbbb" does not fit, so the second word starts line 1;
  // "cccc" does not fit after it, so it starts line 2; "\n" puts "d" on line 3.
  RichText& text = Label("<link=a>aaaa</link> bbbbbbb <link=c>cccc</link>\n<link=d>d</link>", Width("bbbbbbb") * 1.1f);
  EXPECT_EQ(LineOf(text, 0), 0);
  EXPECT_EQ(LineOf(text, 5), 1);
  EXPECT_EQ(LineOf(text, 13), 2);
  EXPECT_EQ(LineOf(text, 18), 3);
  EXPECT_EQ(text.FindIntersectingLink(Centre(text, 3), nullptr), 0);
  EXPECT_EQ(text.FindIntersectingLink(Centre(text, 13), nullptr), 1);
  EXPECT_EQ(text.FindIntersectingLink(Centre(text, 16), nullptr), 1);
  EXPECT_EQ(text.FindIntersectingLink(Centre(text, 11), nullptr), -1);
  EXPECT_EQ(text.FindIntersectingLink(Centre(text, 18), nullptr), 2);
  for (const RichText::Cell& cell : text.Layout()) {
    EXPECT_NE(cell.index, 12) << "the space where line 1 breaks takes no cell";
  }

  RichText& narrow = Label("<link=long>abcdefgh</link>", Width("abcde") + 0.5f);  // the word is broken
  EXPECT_EQ(LineOf(narrow, 4), 0);
  EXPECT_EQ(LineOf(narrow, 5), 1);
  EXPECT_EQ(narrow.FindIntersectingLink(Centre(narrow, 7), nullptr), 0);
  const engine::Rect last = CellOf(narrow, 7);
  EXPECT_EQ(narrow.FindIntersectingLink({last.x + last.width * 2, last.Center().y}, nullptr), -1) << "past the end of line 1";
}

TEST_F(RichTextTest, MarkupTagsAreDroppedAndOtherTextShownAsWritten) {
  struct Case {
    std::string markup;
    std::string visible;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"<b>Hola</b> <COLOR=#ff0000>mundo</color>", "Hola mundo", {}},
      {"a<3 y <x>b</x>", "a<3 y <x>b</x>", {}},
      {"<link=uno>1<link=dos>2</link>3", "123", {"uno", "dos"}},
      {"<link=\"abierto\">sin cierre", "sin cierre", {"abierto"}},
  };
  for (const Case& c : cases) {
    RichText& text = Label(c.markup, 0);
    EXPECT_EQ(text.visibleText(), c.visible) << c.markup;
    std::vector<std::string> ids;
    for (const auto& link : text.links()) ids.push_back(link.id);
    EXPECT_EQ(ids, c.ids) << c.markup;
  }
  RichText& nested = Label("<link=uno>1<link=dos>2</link>3", 0);
  EXPECT_EQ(nested.links()[0].count, 1);
  EXPECT_EQ(nested.FindIntersectingLink(Centre(nested, 2), nullptr), -1);
}

TEST_F(RichTextTest, ACameraMapsTheScreenPointFirst) {
  RichText& text = Label("<link=x>x</link>", 0);
  Camera& camera = runtime.screen().CreateRoot("camera").AddComponent<Camera>();
  camera.SetViewport({50, 100, 360, 640});
  camera.SetScale(2);
  const Vec2 cell = Centre(text, 0);
  EXPECT_EQ(text.FindIntersectingLink(cell, &camera), -1);
  EXPECT_EQ(text.FindIntersectingLink({cell.x * 2 + 50, cell.y * 2 + 100}, &camera), 0);
}

}  // namespace
}  // namespace vitrina::ui
