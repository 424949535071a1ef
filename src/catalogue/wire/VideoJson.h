#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

#include "catalogue/wire/VideoVodVersionJson.h"

namespace vitrina {

// One content item of the content list reply. `ctt_id` is decimal text, converted by the
// refresh; `ctt_rub` is read but not used.
struct VideoJson {
  std::string ctt_id;
  std::string ctt_label;
  std::string ctt_upd_date;
  std::string cmp_upd_date;
  std::vector<std::string> ctt_rub;
  std::vector<VideoVodVersionJson> vod_version;
  std::vector<std::string> ctt_cover_url;
};
BOOST_DESCRIBE_STRUCT(VideoJson, (),
                      (ctt_id, ctt_label, ctt_upd_date, cmp_upd_date, ctt_rub, vod_version, ctt_cover_url))

}  // namespace vitrina
