#pragma once

#include <string>
#include <string_view>

namespace vitrina::fuzz {

// Fuzz target "content_reply": a content list reply, read by ContentReplyReader in pieces cut at
// points the input chooses, must read exactly as the whole text through the whole-text mapping
// (ContentReplyReference): the same fields, the same messages (but for the offset of a syntax
// error, see ContentReplyCheck.cpp), the same videos. A reader that finished reads the same text
// again the same way.
// The input is a byte N, then N % 8 bytes B each giving a piece of B + 1 bytes (the pieces repeat
// in turn; with none the text is written at once), then the reply's text.
class ContentReplyCheck {
 public:
  static std::string Run(std::string_view input);
};

}  // namespace vitrina::fuzz
