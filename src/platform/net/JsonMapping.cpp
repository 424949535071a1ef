/*
 * Turns JSON text into a boost::json::value and words the errors of the record mapping. ParseJson
 * covers syntax and depth, while the Read templates call Fail and FailRange when a parsed value
 * does not fit its member.
 */
#include "platform/net/JsonMapping.h"

namespace vitrina::net {

namespace {

std::string_view KindName(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null: return "null";
    case boost::json::kind::bool_: return "true or false";
    case boost::json::kind::int64:
    case boost::json::kind::uint64: return "an integer";
    case boost::json::kind::double_: return "a number with a fraction or exponent";
    case boost::json::kind::string: return "a string";
    case boost::json::kind::array: return "an array";
    case boost::json::kind::object: return "an object";
  }
  return "an unknown value";
}

std::string Where(const std::string& path) { return path.empty() ? "the document" : "key \"" + path + "\""; }

}  // namespace

boost::json::value ParseJson(std::string_view text) {
  boost::json::parse_options options;
  options.max_depth = kMaxJsonDepth;
  boost::json::parser parser(boost::json::storage_ptr(), options);
  boost::json::error_code error;
  // write takes the text as one complete document, so a cut-off text or extra characters after the
  // value set error too, and release() is reached only with a finished value.
  const std::size_t used = parser.write(text.data(), text.size(), error);
  if (error) {
    throw JsonMappingError("not valid JSON at offset " + std::to_string(used) + ": " + error.message());
  }
  return parser.release();
}

namespace json_mapping_detail {

// With path "a.b" and the value 5 where a string is wanted, the message is: key "a.b": expected a
// string, got an integer.
void Fail(const std::string& path, std::string_view expected, const boost::json::value& got) {
  throw JsonMappingError(Where(path) + ": expected " + std::string(expected) + ", got " + std::string(KindName(got)));
}

void FailRange(const std::string& path, std::string_view type, const boost::json::value& got) {
  throw JsonMappingError(Where(path) + ": " + boost::json::serialize(got) + " does not fit " + std::string(type));
}

}  // namespace json_mapping_detail

}  // namespace vitrina::net
