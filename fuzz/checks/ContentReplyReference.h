#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/wire/ContentReplyReader.h"

namespace vitrina::fuzz {

// A content list reply read the plain way, the reference that ContentReplyReader must match: the
// whole text through net::FromJson<VideoApiResponse>, then each item through MapContentItem; the
// first item that fails drops every video.
class ContentReplyReference {
 public:
  static ContentReply Read(std::string_view text, std::int32_t rubricId);
  // The reply in one line: every field, each failure by its message, every video whole.
  static std::string Describe(const ContentReply& reply);
};

}  // namespace vitrina::fuzz
