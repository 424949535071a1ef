#pragma once

#include <string>
#include <string_view>

namespace vitrina::fuzz {

// Fuzz target "category_reply": a category list reply, read as the refresh reads it
// (net::FromJson<RubricApiResponse>, then MapRubrics). It fails with a JsonMappingError or, for an
// id or order that is not a 32-bit integer, std::invalid_argument; otherwise it gives one category
// per entry with the entry's label and a date that the store's text form keeps to the second.
class CategoryReplyCheck {
 public:
  static std::string Run(std::string_view input);
};

}  // namespace vitrina::fuzz
