#include "catalogue/wire/ContentReplyReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "checks/ContentReplyReference.h"

namespace vitrina {
namespace {

// The whole-text mapping, the reference the reader must match, is the content fuzz target's.
using fuzz::ContentReplyReference;

// The reply in one line; the offset of a syntax error is left out, since a parser fed in pieces
// may stop a few bytes later than one given the whole text.
std::string Describe(const ContentReply& reply) {
  return std::regex_replace(ContentReplyReference::Describe(reply), std::regex("at offset [0-9]+"), "at offset N");
}

TEST(ContentReplyReaderTest, ReadsPieceByPieceExactlyAsTheWholeTextMapping) {
  const std::string v3 = R"("vod_version":[{"v_url":"a"},{"v_url":"b"},{"v_url":"c\u00e9"}])";
  const std::string item = R"({"ctt_id":"2001","ctt_label":"Una \"noche\"","ctt_upd_date":"2024-02-01 10:00:00",)"
                           R"("cmp_upd_date":"2024-03-01T10:00:00Z","ctt_rub":["59251"],)" + v3 +
                           R"(,"ctt_cover_url":["/c/1.jpg","/grey/400/1.jpg","/grey/800x452/1.jpg"],"extra":{"k":[1,{"z":null}]}})";
  const auto list = [](const std::string& items) { return R"({"code":200,"error":0,"data":{"n":3,"data":[)" + items + "]}}"; };
  const std::vector<std::string> texts = {
      list(item + "," + R"({"ctt_id":"7","vod_version":[{},{}]})" + "," + R"({"ctt_id":"8",)" + v3 + R"(,"ctt_cover_url":["x"]})"),
      R"({"data":{"data":[]},"error":1,"code":404,"other":[[[]]]})",
      "  " + list("") + " \n",
      R"({"data":{"data":null},"code":200,"error":0})",
      R"({"data":{},"code":200})",
      R"({"data":null})",
      R"({"data":[1]})",
      R"({"data":{"data":{"a":1}}})",
      R"({"code":"200"})",
      R"({"code":4294967296})",
      R"({"error":1.5})",
      R"([1,2])",
      list(R"({"ctt_id":2001})"),
      list(R"(5)"),
      list(R"({"ctt_id":"20x1",)" + v3 + R"(,"ctt_cover_url":["x"]},{"ctt_id":5})"),
      list(R"({"ctt_id":"20x1",)" + v3 + R"(,"ctt_cover_url":["x"]},{"ctt_id":"9",)" + v3 + R"(,"ctt_cover_url":["x"]})"),
      list(R"({"ctt_id":"2001",)" + v3 + "}"),
      list(item) + R"(,"tail")",
      list(item).substr(0, 90),
      "not json",
      "",
      R"({"data":{"data":)" + std::string(80, '[') + std::string(80, ']') + "}}",
      // Every member of an item, a version and the document with each wrong type.
      list(R"({"ctt_label":null})"),
      list(R"({"ctt_upd_date":true})"),
      list(R"({"cmp_upd_date":[]})"),
      list(R"({"ctt_rub":"59251"})"),
      list(R"({"ctt_rub":["1",2]})"),
      list(R"({"vod_version":{}})"),
      list(R"({"vod_version":[{},[]]})"),
      list(R"({"vod_version":[{},{},{"v_url":7}]})"),
      list(R"({"ctt_cover_url":"x"})"),
      list(R"({"ctt_cover_url":["x",{"y":1},null]})"),
      list(R"({"ctt_id":1.5e3})"),
      list(R"({"ctt_id":18446744073709551615})"),
      R"({"code":-2147483649})",
      R"({"error":18446744073709551615,"code":null})",
      R"({"data":"x"})",
      R"("text")",
      // Several wrong types: the record's first member in declared order is named, not the first
      // in the text; an item's failure beats the document's later members.
      list(R"({"ctt_cover_url":1,"ctt_label":2,"ctt_id":3})"),
      R"({"error":"e","code":"c","data":{"data":[{"ctt_rub":1}]}})",
      R"({"error":"e","code":"c"})",
      // A syntax error after a type error is what the text fails with.
      list(R"({"ctt_id":5},{"ctt_id":)"),
      // Duplicate keys: the last counts, whether it mends or breaks the member.
      list(R"({"ctt_id":5,"ctt_id":"2001",)" + v3 + R"(,"ctt_cover_url":["x"]})"),
      list(R"({"ctt_id":"2001","ctt_id":5,)" + v3 + R"(,"ctt_cover_url":["x"]})"),
      list(R"({"ctt_id":"1","ctt_id":"2",)" + v3 + R"(,"vod_version":[{},{},{"v_url":"s1"},{}],"ctt_cover_url":["/grey/800x452/a"],"ctt_cover_url":["b","/grey/c"]})"),
      list(R"({"ctt_id":"3","vod_version":[{},{},{"v_url":1,"v_url":"ok"}],"ctt_cover_url":[5],"ctt_cover_url":["y"]})"),
      list(R"({"ctt_id":"3",)" + v3 + R"(,"vod_version":[],"ctt_cover_url":["y"]})"),
      R"({"code":"x","code":200,"error":1,"error":2,"data":{"data":[{"ctt_id":1}]},"data":{"data":[]}})",
      R"({"data":{"data":[]},"data":{"data":[1]}})",
      R"({"data":{"data":[{"ctt_id":"x",)" + v3 + R"(,"ctt_cover_url":["y"]}],"data":null}})",
      R"({"data":{"data":[{"ctt_id":"9",)" + v3 + R"(,"ctt_cover_url":["y"]}]},"data":{}})",
      // Escapes in keys and texts, split wherever the pieces fall.
      list(R"({"ctt\u005fid":"4\u0032","ctt_label":"\ud83c\udfac \\ \/ \b\f\n\r\t","vod_version":[{},{},{"v\u005furl":"\u0068ttp"}],)"
           R"("ctt_cover_url":["\/grey\/800x452\/e.jpg"],"ctt_upd_date":"2024\u002d05-06 07:08:09"})"),
      // Long texts and keys, longer than a piece of 7 and than the short-string buffer.
      list(R"({"ctt_id":"5","ctt_label":")" + std::string(300, 'L') + R"(",")" + std::string(40, 'k') + R"(":1,)" + v3 +
           R"(,"ctt_cover_url":["/c/)" + std::string(50, 'a') + R"(","/x/grey/)" + std::string(50, 'b') + R"(/grey/800x452/z"]})"),
  };
  for (const std::string& text : texts) {
    const std::string expected = Describe(ContentReplyReference::Read(text, 59251));
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, text.size() + 1}) {
      ContentReplyReader reader(59251);
      for (std::size_t at = 0; at < text.size(); at += piece) reader.Write(std::string_view(text).substr(at, piece));
      EXPECT_EQ(Describe(reader.Finish()), expected) << "text: " << text << "\npieces of " << piece;
    }
  }
}

// A \u escape split at every byte, good or bad, alone or as a surrogate pair, at the end of a
// text or with more after it, reads as the whole text does, in the same words.
TEST(ContentReplyReaderTest, AnEscapeSplitAtEveryByteReadsAsInTheWholeText) {
  const std::vector<std::string> escapes = {
      R"(\u00e9)",        R"(\ud83c\udfac)", R"(\udc00)",        R"(\udfff\udc00)", R"(\ud800\u0041)",
      R"(\udbff\ud800)", R"(\ud800\ue000)", R"(\ud800x)",       R"(\ud800\x)",    R"(\ud800\)",
      R"(\ud800\udG00)", R"(\ud800\udc0)",  R"(\u12G4)",        R"(\uG)",          R"(\u)",
      R"(\\u12G4)",      R"(\ud800)",
  };
  for (const std::string& escape : escapes) {
    for (const std::string& text :
         {R"({"code":200,"data":{"data":[{"ctt_label":"a)" + escape + R"(b","ctt_id":"1"}]}})", R"({"k":")" + escape}) {
      const std::string expected = Describe(ContentReplyReference::Read(text, 3));
      for (std::size_t at = 0; at <= text.size(); ++at) {
        ContentReplyReader reader(3);
        reader.Write(std::string_view(text).substr(0, at));
        reader.Write(std::string_view(text).substr(at));
        ASSERT_EQ(Describe(reader.Finish()), expected) << "text: " << text << "\nsplit at " << at;
      }
    }
  }
}

// Random replies made of the reply's own keys, mostly of the right types, with values of other
// types, unknown keys and duplicate keys mixed in.
class RandomReply {
 public:
  // With `badEscapes`, a text is now and then a bad \u escape.
  explicit RandomReply(std::uint32_t seed, bool badEscapes = false) : random_(seed), bad_escapes_(badEscapes) {}

  std::string Document() { return Chance(95) ? Object(Level::Root) : Any(2); }

 private:
  enum class Level { Root, Data, Item, Version };

  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  int Up(int n) { return std::uniform_int_distribution<int>(0, n)(random_); }

  // Any value, nested at most `depth` more levels.
  std::string Any(int depth) {
    switch (Up(depth > 0 ? 8 : 6)) {
      case 0: return "null";
      case 1: return Chance(50) ? "true" : "false";
      case 2: return std::to_string(Up(300));
      case 3: return Chance(50) ? "-2147483649" : "18446744073709551615";
      case 4: return "2.5e1";
      case 5:
      case 6: return Text();
      case 7: return "[" + Any(depth - 1) + "," + Any(depth - 1) + "]";
      default: return "{\"k\":" + Any(depth - 1) + "}";
    }
  }

  std::string Text() {
    static const std::vector<std::string> texts = {
        "12",        "2001",      "20x1",       "", "2024-02-01 10:00:00", "2024-03-01T10:00:00Z", "x\\u00e9\\n",
        "/grey/800x452/a", "/b/grey/c", "/c/d", "99999999999", "\\ud83c\\udfac"};
    // Bad escapes, which random pieces split where they fall.
    static const std::vector<std::string> bad = {"\\udc00", "\\ud800\\u0041", "\\ud800x", "\\u12G4", "\\ud800\\udG00"};
    if (bad_escapes_ && Chance(2)) return "\"" + bad[Up(static_cast<int>(bad.size()) - 1)] + "\"";
    return "\"" + texts[Up(static_cast<int>(texts.size()) - 1)] + "\"";
  }

  std::string List(const std::function<std::string()>& element) {
    if (!Chance(97)) return Any(1);
    std::string text = "[";
    for (int i = Up(4); i > 0; --i) text += element() + (i > 1 ? "," : "");
    return text + "]";
  }

  std::string Member(Level level, const std::string& key) {
    if (!Chance(97)) return Any(2);
    switch (level) {
      case Level::Root:
        if (key == "data") return Object(Level::Data);
        if (key == "code" || key == "error") return std::to_string(Up(500));
        return Any(2);
      case Level::Data:
        if (key == "data") return Chance(10) ? "null" : List([this] { return Chance(98) ? Object(Level::Item) : Any(1); });
        return Any(2);
      case Level::Item:
        if (key == "ctt_rub" || key == "ctt_cover_url") return List([this] { return Chance(98) ? Text() : Any(1); });
        if (key == "vod_version") return List([this] { return Chance(98) ? Object(Level::Version) : Any(1); });
        if (key == "ctt_id" && Chance(85)) return "\"" + std::to_string(Up(5000)) + "\"";
        return key == "other" ? Any(2) : Text();
      case Level::Version: return key == "v_url" ? Text() : Any(1);
    }
    return Any(1);
  }

  std::string Object(Level level) {
    static const std::vector<std::string> root = {"data", "code", "error", "other"};
    static const std::vector<std::string> data = {"data", "data", "other"};
    static const std::vector<std::string> item = {"ctt_id", "ctt_label", "ctt_upd_date", "cmp_upd_date", "ctt_rub",
                                                  "vod_version", "vod_version", "ctt_cover_url", "ctt_cover_url", "other"};
    static const std::vector<std::string> version = {"v_url", "v_url", "other"};
    const std::vector<std::string>& keys =
        level == Level::Root ? root : level == Level::Data ? data : level == Level::Item ? item : version;
    // Mostly each key once, in a random order, sometimes one again.
    std::vector<std::string> chosen;
    for (const std::string& key : keys) {
      if (Chance(80)) chosen.push_back(key);
    }
    std::shuffle(chosen.begin(), chosen.end(), random_);
    if (!chosen.empty() && Chance(15)) chosen.push_back(chosen[Up(static_cast<int>(chosen.size()) - 1)]);
    std::string text = "{";
    for (std::size_t i = 0; i < chosen.size(); ++i) text += (i ? ",\"" : "\"") + chosen[i] + "\":" + Member(level, chosen[i]);
    return text + "}";
  }

  std::mt19937 random_;
  bool bad_escapes_;
};

// Random replies in random pieces; then replies with bad escapes in small pieces, which split
// escapes at every byte over the run.
TEST(ContentReplyReaderTest, AgreesWithTheWholeTextMappingOnRandomReplies) {
  std::mt19937 pieces(9);
  const auto compare = [&](const std::string& text, std::size_t largest) {
    const ContentReply expected = ContentReplyReference::Read(text, 7);
    ContentReplyReader reader(7);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, largest)(pieces);
      reader.Write(std::string_view(text).substr(at, piece));
      at += piece;
    }
    EXPECT_EQ(Describe(reader.Finish()), Describe(expected)) << "text: " << text;
    return expected.parseFailure ? "parse failure" : expected.failure ? "failure" : expected.songs.empty() ? "no videos" : "videos";
  };
  RandomReply replies(8);
  std::map<std::string, int> outcomes;
  for (int n = 0; n < 1500; ++n) {
    std::string text = replies.Document();
    if (n % 50 == 0) text.resize(text.size() / 2);
    ++outcomes[compare(text, 40)];
  }
  // The replies reach every outcome often enough to count.
  for (const char* outcome : {"parse failure", "failure", "no videos", "videos"}) EXPECT_GT(outcomes[outcome], 1500 / 20) << outcome;
  RandomReply with_bad_escapes(10, true);
  for (int n = 0; n < 300; ++n) compare(with_bad_escapes.Document(), 12);
}

TEST(ContentReplyReaderTest, ResetForgetsAHalfReadReplyAndFinishStartsAgain) {
  ContentReplyReader reader(1);
  reader.Write(R"({"code":500,"data":{"data":[{"ctt_id":"1","vod)");
  reader.Reset();
  reader.Write(R"({"code":200,"error":0,"data":{"data":[]}})");
  ContentReply first = reader.Finish();
  EXPECT_EQ(first.code, 200);
  EXPECT_TRUE(first.hasList);
  EXPECT_FALSE(first.parseFailure);
  reader.Write(R"({"error":3})");
  ContentReply second = reader.Finish();
  EXPECT_EQ(second.code, 0);
  EXPECT_EQ(second.error, 3);
  EXPECT_FALSE(second.hasList);
}

}  // namespace
}  // namespace vitrina
