#include "content-host/CatalogueGenerator.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <map>
#include <set>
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

// An adjective closing a title takes the gender and number of the noun that opens it, and every
// form of it occurs in a catalogue of some size.
TEST(CatalogueGeneratorTest, TitlesAgreeInGenderAndNumber) {
  const std::map<std::string, std::string> suffixOf = {
      {"El viaje", "o"},   {"El último verano", "o"}, {"El regreso", "o"}, {"El partido", "o"},
      {"La noche", "a"},   {"La ciudad", "a"},        {"La receta", "a"},  {"La huella", "a"},
      {"Los secretos", "os"}, {"Historias", "as"},    {"Canciones", "as"}, {"Crónicas", "as"},
  };
  const Catalogue catalogue = CatalogueGenerator::Generate(11, 60);
  std::set<std::string> seen;
  int checked = 0;
  for (const auto& [id, item] : catalogue.items()) {
    for (const std::string stem : {"perdid", "olvidad"}) {
      const std::size_t at = item.label.find(" " + stem);
      if (at == std::string::npos) continue;
      const std::string opening = item.label.substr(0, at);
      const std::size_t end = item.label.find(' ', at + 1);
      const std::string adjective = item.label.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      ASSERT_TRUE(suffixOf.contains(opening)) << item.label;
      EXPECT_EQ(adjective, stem + suffixOf.at(opening)) << item.label;
      seen.insert(adjective);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
  EXPECT_EQ(seen.size(), 8u) << "every form of both adjectives";
}

}  // namespace
}  // namespace vitrina::contenthost
