/*
 * Checks how a category and a song Id select one of a hundred numbered pictures. GetSpriteNumber
 * picks a genre table by category, uses the song Id modulo the table's length as a position, and
 * returns the entry there minus one. GetSprite takes that result as an index into the registry's
 * sprites.
 */
#include "images/ImageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina {
namespace {

class ImageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.screen().Load([this](engine::Screen& s) {
      manager = &s.CreateRoot("ImageManager").AddComponent<ImageManager>();
      // Each sprite's number is its index plus one, so a test can tell from the number which one
      // was returned.
      for (int n = 1; n <= 100; ++n) manager->sprites.push_back(LocalSprite{nullptr, n, 0, 0, 1, 1});
    });
  }
  engine::Runtime runtime;
  ImageManager* manager = nullptr;
};

// In C++ the remainder of a negative number is negative or zero, and used directly it would index
// before the table. Adding the length mends that: -1 % 6 is -1, and -1 + 6 gives position 5.
TEST_F(ImageManagerTest, GetSpriteNumberChoosesTheGenreTableAndTakesTheNonNegativeRemainder) {
  struct Case {
    int rubId;
    int songId;
    int expected;
  };
  const Case cases[] = {
      {66071, 7, 95},     // cartoon: 7 mod 6 = 1, entry 96
      {66071, 0, 94},     // cartoon's first entry, 95
      {66071, -1, 99},    // a negative Id counts back from the end: entry 100
      {66071, -7, 99},    // -7 mod 6 = 5
      {66064, 0, 1},      // no table of its own: international, first entry 2
      {66063, 0, 0},      // varietesFrancaises starts at 1
      {66279, 0, 0},      // jazzBlues starts at 1
      {66065, 0, 3},      // latino starts at 4
      {66071, 2147483647, 95},  // 2147483647 mod 6 = 1
      {66071, -2147483647 - 1, 98},  // the smallest int: remainder -2, so entry 4, 99
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageManager::GetSpriteNumber(c.rubId, c.songId), c.expected) << c.rubId << " " << c.songId;
  }
}

// A table's length is the divisor, so adding or dropping an entry changes the picture of many
// songs. Entries between 1 and 100 keep the result inside the sprite list.
TEST_F(ImageManagerTest, EveryGenreTableIsAscendingWithoutRepeatsOfItsLengthAndRange) {
  struct Table {
    const std::vector<int>* entries;
    std::size_t length;
    int smallest;
    int largest;
  };
  const Table tables[] = {
      {&manager->cartoon, 6, 95, 100},        {&manager->electro, 24, 2, 80},
      {&manager->international, 64, 2, 94},   {&manager->jazzBlues, 23, 1, 90},
      {&manager->latino, 19, 4, 90},          {&manager->popRock, 40, 2, 94},
      {&manager->rapRnb, 16, 2, 91},          {&manager->reggae, 12, 2, 86},
      {&manager->rock, 19, 2, 93},            {&manager->varietesFrancaises, 46, 1, 94},
  };
  for (const Table& t : tables) {
    const std::vector<int>& e = *t.entries;
    ASSERT_EQ(e.size(), t.length);
    EXPECT_EQ(e.front(), t.smallest);
    EXPECT_EQ(e.back(), t.largest);
    // The predicate matches a neighbour that fails to rise, so reaching the end proves strict
    // ascent.
    EXPECT_TRUE(std::adjacent_find(e.begin(), e.end(), [](int a, int b) { return a >= b; }) == e.end());
  }
}

TEST_F(ImageManagerTest, GetSpriteIsAZeroBasedIndexAndAnIndexOutsideTheListGivesAnEmptySprite) {
  EXPECT_EQ(ImageManager::GetSprite(0).number, 1);
  EXPECT_EQ(ImageManager::GetSprite(99).number, 100);
  EXPECT_EQ(ImageManager::GetSprite(ImageManager::GetSpriteNumber(66071, 7)).number, 96);
  EXPECT_EQ(ImageManager::GetSprite(100).number, 0);
  EXPECT_EQ(ImageManager::GetSprite(-1).number, 0);
}

}  // namespace
}  // namespace vitrina
