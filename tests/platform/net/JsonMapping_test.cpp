/*
 * Maps JSON text onto described structs and checks both the values and the wording of the errors.
 * FromJson fills a struct by member name, and JsonHelper::GetJsonArray does the same for a text
 * whose top level is an array. Failures arrive as JsonMappingError, whose message gives the path
 * to the value at fault.
 */
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/JsonHelper.h"
#include "platform/net/JsonMapping.h"

namespace vitrina::net {
namespace {

struct Version {
  std::string v_url;
};
// Makes the members known by name to the mapping. The empty first list means no base classes. A
// member left out of the second list would not be visible through the description, so a new field
// has to be added here too.
BOOST_DESCRIBE_STRUCT(Version, (), (v_url))

struct Item {
  std::string ctt_id;
  // A default other than zero shows that a missing key leaves the member alone instead of
  // resetting it.
  std::int32_t count = 7;
  std::int64_t big = 0;
  bool flag = false;
  double ratio = 0.5;
  std::vector<Version> vod_version;
  std::vector<std::string> tags;
  boost::json::value anything;
};
BOOST_DESCRIBE_STRUCT(Item, (), (ctt_id, count, big, flag, ratio, vod_version, tags, anything))

struct ItemList {
  // The optional keeps "no array" apart from "an array with no elements", which a plain vector
  // could not.
  std::optional<std::vector<Item>> data;
};
BOOST_DESCRIBE_STRUCT(ItemList, (), (data))

struct Reply {
  std::optional<ItemList> data;
  int code = 0;
  int error = -1;
};
BOOST_DESCRIBE_STRUCT(Reply, (), (data, code, error))

struct Nested {
  // Refers to itself, so input can nest to any depth under a key that is known to the mapping.
  std::vector<Nested> children;
};
BOOST_DESCRIBE_STRUCT(Nested, (), (children))

TEST(JsonMappingTest, KeysMapByExactNameUnknownKeysAreIgnoredAndMissingKeysKeepDefaults) {
  const Reply reply = FromJson<Reply>(R"({
    "code": 200, "message": "OK", "Error": 5,
    "data": {"data": [
      {"ctt_id": "1480123", "CTT_ID": "ignored", "big": 1099511627776, "flag": true, "ratio": 2,
       "vod_version": [{"v_url": "a"}, {"v_url": "b", "quality": "hd"}], "tags": ["x", "y"],
       "anything": null, "extra": {"deep": [1, 2, {"x": null}]}},
      {"ctt_id": "1480124", "count": -3, "anything": {"k": [true]}}
    ]}})");
  EXPECT_EQ(reply.code, 200);
  EXPECT_EQ(reply.error, -1);  // "Error" is not "error"
  ASSERT_TRUE(reply.data && reply.data->data);
  const std::vector<Item>& items = *reply.data->data;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].ctt_id, "1480123");
  EXPECT_EQ(items[0].count, 7);
  // 1099511627776 is 2 to the power of 40, too large for 32 bits, so this shows that the full
  // 64-bit range is used.
  EXPECT_EQ(items[0].big, std::int64_t{1} << 40);
  EXPECT_TRUE(items[0].flag);
  // The text holds the integer 2: a floating-point member accepts a number without a fraction,
  // while the reverse is refused in the wrong-type test.
  EXPECT_DOUBLE_EQ(items[0].ratio, 2.0);
  ASSERT_EQ(items[0].vod_version.size(), 2u);
  EXPECT_EQ(items[0].vod_version[1].v_url, "b");
  EXPECT_EQ(items[0].tags, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(items[0].anything.is_null());
  EXPECT_EQ(items[1].count, -3);
  EXPECT_DOUBLE_EQ(items[1].ratio, 0.5);
  EXPECT_TRUE(items[1].vod_version.empty());
  EXPECT_EQ(boost::json::serialize(items[1].anything), R"({"k":[true]})");
}

TEST(JsonMappingTest, AnOptionalTellsAMissingArrayFromAnEmptyOne) {
  struct Case {
    const char* text;
    bool hasData;
    bool hasList;
  };
  for (const Case& c : {Case{R"({"code": 200})", false, false}, Case{R"({"data": null})", false, false},
                        Case{R"({"data": {}})", true, false}, Case{R"({"data": {"data": null}})", true, false},
                        Case{R"({"data": {"data": []}})", true, true}}) {
    SCOPED_TRACE(c.text);
    const Reply reply = FromJson<Reply>(c.text);
    EXPECT_EQ(reply.data.has_value(), c.hasData);
    // The first operand guards the access to the inner optional when the outer one is empty. An
    // explicit null counts as absent on both levels.
    EXPECT_EQ(reply.data && reply.data->data.has_value(), c.hasList);
    if (c.hasList) {
      EXPECT_TRUE(reply.data->data->empty());
    }
  }
}

TEST(JsonMappingTest, AValueOfTheWrongTypeFailsNamingItsKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The integer rows sit at or beyond the edges: -2147483649 is one below the 32-bit minimum, and
  // 18446744073709551615 is the unsigned 64-bit maximum, too large for a signed member. 5.0 is
  // refused for its notation although its value is whole.
  const Case cases[] = {
      {R"({"ctt_id": 1480123})", R"(key "ctt_id": expected a string, got an integer)"},
      {R"({"ctt_id": null})", R"(key "ctt_id": expected a string, got null)"},
      {R"({"count": "5"})", R"(key "count": expected an integer, got a string)"},
      {R"({"count": 5.0})", R"(key "count": expected an integer, got a number with a fraction or exponent)"},
      {R"({"count": 1099511627776})", R"(key "count": 1099511627776 does not fit a 32-bit integer)"},
      {R"({"count": -2147483649})", R"(key "count": -2147483649 does not fit a 32-bit integer)"},
      {R"({"big": 18446744073709551615})", R"(key "big": 18446744073709551615 does not fit an integer)"},
      {R"({"big": 1e30})", R"(key "big": expected an integer)"},
      {R"({"flag": 1})", R"(key "flag": expected true or false, got an integer)"},
      {R"({"ratio": "0.5"})", R"(key "ratio": expected a number, got a string)"},
      {R"({"tags": "x"})", R"(key "tags": expected an array, got a string)"},
      {R"({"tags": ["x", 2]})", R"(key "tags[1]": expected a string, got an integer)"},
      {R"({"vod_version": [{"v_url": "a"}, {"v_url": false}]})", R"(key "vod_version[1].v_url": expected a string)"},
      {R"({"vod_version": ["a"]})", R"(key "vod_version[0]": expected an object, got a string)"},
      {R"(["ctt_id"])", "the document: expected an object, got an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      FromJson<Item>(c.text);
      // Reached only if no exception was thrown; without it, a row that mapped successfully would
      // pass unnoticed.
      ADD_FAILURE() << "mapped without an error";
    } catch (const JsonMappingError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  try {
    // The path is built across nested structs and arrays: the second element, counted from 0,
    // gives data.data[1].ctt_id.
    FromJson<Reply>(R"({"data": {"data": [{"ctt_id": "1"}, {"ctt_id": 2}]}})");
    ADD_FAILURE() << "mapped without an error";
  } catch (const JsonMappingError& error) {
    EXPECT_NE(std::string(error.what()).find(R"(key "data.data[1].ctt_id")"), std::string::npos) << error.what();
  }
}

TEST(JsonMappingTest, TextThatIsNotOneJsonValueFails) {
  // Covers empty and cut-off text, a trailing comma, a misspelt literal, a second value after the
  // first, and markup in place of JSON.
  for (const char* text : {"", "{", R"({"code": 200,})", "nul", "{} {}", "<html>502</html>", R"({"code": 2)"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(FromJson<Reply>(text), JsonMappingError);
  }
}

// NestedArrays(3) gives "[[[]]]".
std::string NestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonMappingTest, NestingDeeperThanTheCapFailsEvenUnderAnUnknownKey) {
  // The object itself is the first level.
  EXPECT_NO_THROW(FromJson<Reply>(R"({"unknown": )" + NestedArrays(kMaxJsonDepth - 1) + "}"));
  // One object plus kMaxJsonDepth arrays is one level over the cap, while the call above lands
  // exactly on it.
  EXPECT_THROW(FromJson<Reply>(R"({"unknown": )" + NestedArrays(kMaxJsonDepth) + "}"), JsonMappingError);

  std::string deep;
  // Each round opens an object and an array, so the text is twice as deep as the cap allows, this
  // time under a known key.
  for (int i = 0; i < kMaxJsonDepth; ++i) deep += R"({"children": [)";
  for (int i = 0; i < kMaxJsonDepth; ++i) deep += "]}";
  EXPECT_THROW(FromJson<Nested>(deep), JsonMappingError);
}

struct Account {
  std::string id;
  int credits = 0;
};
BOOST_DESCRIBE_STRUCT(Account, (), (id, credits))

TEST(JsonHelperTest, ReadsATopLevelArray) {
  // The second element lacks credits and has an unknown key, so the rules for single objects are
  // applied to array elements too.
  const auto accounts = JsonHelper::GetJsonArray<Account>(R"([{"id": "a", "credits": 3}, {"id": "b", "x": 1}])");
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].id, "a");
  EXPECT_EQ(accounts[0].credits, 3);
  EXPECT_EQ(accounts[1].id, "b");
  EXPECT_TRUE(JsonHelper::GetJsonArray<Account>(" [ ] ").empty());
}

TEST(JsonHelperTest, TextThatIsNotOneArrayFailsCleanly) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Errors name the array by the key "array", with paths such as array[0].id. The last three rows
  // would turn into a well-formed object, or come close to one, if the text were simply placed
  // after such a key, so they must be refused as they stand.
  const Case cases[] = {
      {R"({"id": "a"})", R"(key "array": expected an array, got an object)"},
      {R"([{"id": 1}])", R"(key "array[0].id": expected a string)"},
      {R"([{"id": "a"})", "not valid JSON"},
      {"", "not valid JSON"},
      // Closing the array early to smuggle in keys of its own.
      {R"([], "array": [{"id": "injected"}])", "not valid JSON"},
      {R"([] , "other": 1)", "not valid JSON"},
      {R"([]})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonHelper::GetJsonArray<Account>(c.text);
      ADD_FAILURE() << "read without an error";
    } catch (const JsonMappingError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace vitrina::net
