#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/store/Video.h"

namespace vitrina {

// A content list reply as the refresh needs it: what the handler checks and the videos of the
// items (MapContentItem), in reply order.
struct ContentReply {
  int code = 0;
  int error = 0;
  bool hasList = false;  // the `data` array was there (it may be empty)
  std::vector<Video> songs;
  // The first item that could not become a video (a bad id, no cover); no video is kept after it.
  std::exception_ptr failure;
  // The text is not valid JSON or does not fit the reply's records (net::JsonMappingError, with
  // the same messages as net::FromJson<VideoApiResponse>); nothing else of the reply counts then.
  std::exception_ptr parseFailure;
};

// Reads a content list reply of category `rubricId` piece by piece as it arrives, with Boost.JSON's
// incremental parser, turning each item into its video as soon as the item is complete. The
// parser's events go straight into the few texts the mapping reads, kept in buffers reused from
// item to item: the memory it holds follows the videos kept, not the reply's text or a document
// of it. Keys are read as net::FromJson reads VideoApiResponse: exact names, unknown keys ignored,
// missing keys keep the defaults, the last of duplicate keys counts, a wrong type fails (when a
// text has several, the one the record mapping would name), nesting capped at net::kMaxJsonDepth;
// a text that is not JSON fails in the whole text's words, however the pieces split it (a \u
// escape included: EscapeFailureWording).
// Not thread-safe; any one thread at a time.
class ContentReplyReader {
 public:
  explicit ContentReplyReader(std::int32_t rubricId);
  ~ContentReplyReader();
  ContentReplyReader(const ContentReplyReader&) = delete;
  ContentReplyReader& operator=(const ContentReplyReader&) = delete;

  // The next bytes of the text. After a parse failure the rest is ignored.
  void Write(std::string_view bytes);
  // The text has ended: the reply as read. The reader starts again empty.
  ContentReply Finish();
  // Forgets everything written so far.
  void Reset();

 private:
  class Handler;
  struct Parser;
  std::int32_t rubric_id_;
  std::unique_ptr<Parser> parser_;
};

}  // namespace vitrina
