/*
 * Checks which cover address is kept when a reply's covers are offered one at a time, using a
 * table of lists with the expected choice for each.
 */
#include "catalogue/wire/ContentMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitrina {
namespace {

// The cover a CoverChoice keeps of `covers`, offered in order; "" for none.
std::string Chosen(const std::vector<std::string>& covers) {
  CoverChoice choice;
  std::string kept;
  for (const std::string& url : covers) {
    // Each accepted cover replaces the one before, so the last accepted wins: of a, /grey/b and
    // /grey/c, the second must be accepted and the third refused.
    if (choice.Offer(url)) kept = url;
  }
  return choice.Empty() ? "" : kept;
}

TEST(CoverChoiceTest, PrefersTheLargeGreyPictureThenAnyGreyOneThenTheFirst) {
  struct Case {
    std::vector<std::string> covers;
    std::string chosen;
  };
  // Ties go to the earlier cover, and a large grey one replaces a plain grey one already kept.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"a", "b"}, "a"},
      {{"a", "/grey/b", "/grey/c"}, "/grey/b"},
      {{"/grey/b", "/grey/800x452/c", "/grey/800x452/d"}, "/grey/800x452/c"},
      {{"/x/grey/y/grey/800x452/z", "/grey/800x452/w"}, "/x/grey/y/grey/800x452/z"},
      // A marker counts only whole, its slashes included.
      {{"a", "xgrey/800x452/b", "/greyhound/800x452/c", "grey/", "/grey"}, "a"},
      {{"a", "agrey/800x452/b", "/grey/c"}, "/grey/c"},
      {{"/grey/800x45/a", "grey/800x452/b"}, "/grey/800x45/a"},
      {{"/grey/800x45/a", "grey/grey/800x452/b"}, "grey/grey/800x452/b"},
      {{"//grey//grey/800x452/"}, "//grey//grey/800x452/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chosen(c.covers), c.chosen) << ::testing::PrintToString(c.covers);
  }
}

}  // namespace
}  // namespace vitrina
