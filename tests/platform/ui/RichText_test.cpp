#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RichText.h"

namespace vitrina::ui {
namespace {

using engine::Vec2;

class RichTextTest : public ::testing::Test {
 protected:
  // A label of font size 10 (cells 6 x 12) whose rectangle starts at (100, 500) and is 100 high,
  // so line n spans y from 588 - 12 n to 600 - 12 n.
  RichText& Label(const std::string& markup, float width) {
    engine::Element& e = runtime.screen().CreateRoot("label");
    e.SetRect({100, 500, width, 100});
    RichText& text = e.AddComponent<RichText>();
    text.SetFontSize(10);
    text.SetText(markup);
    return text;
  }
  // The centre of the cell at `column` of `line`.
  static Vec2 Cell(int column, int line) {
    return {100 + static_cast<float>(column) * 6 + 3, 600 - static_cast<float>(line) * 12 - 6};
  }

  engine::Runtime runtime;
};

TEST_F(RichTextTest, TheLinkUnderAPointIsFoundAmongTwo) {
  RichText& text = Label("Lee los <link=\"terms\">términos</link> y la <link='info'>información</link>.", 0);
  EXPECT_EQ(text.visibleText(), "Lee los términos y la información.");
  ASSERT_EQ(text.links().size(), 2u);
  EXPECT_EQ(text.links()[0].id, "terms");
  EXPECT_EQ(text.links()[0].text, "términos");
  EXPECT_EQ(text.links()[1].id, "info");

  struct Case {
    Vec2 point;
    int link;
  };
  const std::vector<Case> cases = {
      {Cell(8, 0), 0},   // "t" of términos, after 8 characters
      {Cell(15, 0), 0},  // its last letter
      {Cell(16, 0), -1},  // the space after it
      {Cell(22, 0), 1},  // "i" of información: code points, not bytes, count
      {Cell(32, 0), 1},
      {Cell(33, 0), -1},  // the full stop
      {Cell(0, 0), -1},
      {Cell(9, 1), -1},  // below the only line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.FindIntersectingLink(c.point, nullptr), c.link) << c.point.x << "," << c.point.y;
  }
}

TEST_F(RichTextTest, LinesWrapAtSpacesWithinTheLabelsWidth) {
  // 60 wide: 10 cells a line. "aaaa bbbbbbb" does not fit, so the second word starts line 1;
  // "cccc" does not fit after it, so it starts line 2.
  RichText& text = Label("<link=a>aaaa</link> bbbbbbb <link=c>cccc</link>\n<link=d>d</link>", 60);
  EXPECT_EQ(text.FindIntersectingLink(Cell(3, 0), nullptr), 0);
  EXPECT_EQ(text.FindIntersectingLink(Cell(0, 2), nullptr), 1);
  EXPECT_EQ(text.FindIntersectingLink(Cell(3, 2), nullptr), 1);
  EXPECT_EQ(text.FindIntersectingLink(Cell(8, 1), nullptr), -1);
  EXPECT_EQ(text.FindIntersectingLink(Cell(0, 3), nullptr), 2);

  RichText& narrow = Label("<link=long>abcdefgh</link>", 30);  // 5 cells: the word is broken
  EXPECT_EQ(narrow.FindIntersectingLink(Cell(2, 1), nullptr), 0);
  EXPECT_EQ(narrow.FindIntersectingLink(Cell(3, 1), nullptr), -1);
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
  EXPECT_EQ(nested.FindIntersectingLink(Cell(2, 0), nullptr), -1);
}

TEST_F(RichTextTest, ACameraMapsTheScreenPointFirst) {
  RichText& text = Label("<link=x>x</link>", 0);
  Camera& camera = runtime.screen().CreateRoot("camera").AddComponent<Camera>();
  camera.SetViewport({50, 100, 360, 640});
  camera.SetScale(2);
  const Vec2 cell = Cell(0, 0);
  EXPECT_EQ(text.FindIntersectingLink(cell, &camera), -1);
  EXPECT_EQ(text.FindIntersectingLink({cell.x * 2 + 50, cell.y * 2 + 100}, &camera), 0);
}

}  // namespace
}  // namespace vitrina::ui
