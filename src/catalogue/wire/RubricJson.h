#pragma once

#include <boost/describe.hpp>

#include <string>

namespace vitrina {

// One category of the category list reply. Every value is a JSON string; ids and order numbers
// are decimal text, converted by the refresh.
struct RubricJson {
  std::string rub_id;
  std::string rub_label;
  std::string rub_cmp_order;
  std::string cmp_upd_date;
  std::string rub_upd_date;
};
BOOST_DESCRIBE_STRUCT(RubricJson, (), (rub_id, rub_label, rub_cmp_order, cmp_upd_date, rub_upd_date))

}  // namespace vitrina
