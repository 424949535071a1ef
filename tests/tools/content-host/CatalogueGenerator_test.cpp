#include "content-host/CatalogueGenerator.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

namespace vitrina::contenthost {
namespace {

// Tiny items make the category's reply just as much bigger as asked, and carry nothing the app
// keeps: no versions, no covers.
TEST(CatalogueGeneratorTest, TinyItemsGrowTheReplyByTheAskedSize) {
  Catalogue catalogue = CatalogueGenerator::Generate(3, 5);
  const auto size = [&] { return boost::json::serialize(catalogue.ContentListReply("59281", "")).size(); };
  const std::size_t before = size();
  const std::size_t items = catalogue.FindCategory("59281")->items.size();
  const std::size_t others = catalogue.FindCategory("59251")->items.size();

  CatalogueGenerator::AddTinyItems(catalogue, "59281", 20000);
  const std::size_t grown = size() - before;
  EXPECT_GE(grown, 20000u);
  EXPECT_LT(grown, 20000u + 200u);
  const auto& listed = catalogue.FindCategory("59281")->items;
  ASSERT_GT(listed.size(), items + 100);
  const CatalogueItem* tiny = catalogue.FindItem(listed.back());
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->id.size(), 8u);
  EXPECT_TRUE(tiny->versions.empty());
  EXPECT_TRUE(tiny->covers.empty());
  EXPECT_EQ(catalogue.FindCategory("59251")->items.size(), others);
}

}  // namespace
}  // namespace vitrina::contenthost
