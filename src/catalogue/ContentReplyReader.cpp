/*
 * Reads a content reply while its bytes arrive, without keeping the whole document. Write feeds
 * each chunk to a push parser, whose handler follows the outer containers, builds one item at a
 * time and maps it to a Video at once. Finish ends the text, hands the reply over and readies the
 * reader for another reply of the same rubric. A syntax or type error stops the parsing and is
 * kept as parseFailure; an item that cannot be mapped is kept as failure while reading goes on.
 */
#include "catalogue/ContentReplyReader.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include <optional>
#include <string>

#include "catalogue/ContentMapping.h"
#include "catalogue/VideoApiResponse.h"
#include "platform/net/JsonMapping.h"

namespace vitrina {

// The parser's handler. Containers on the way to the items (the document, `data`, `data.data`)
// are followed; every value the reply's records read (`code`, `error`, each item, and a `data` or
// `data.data` of another type than expected) is gathered alone into a small document and read
// with the record mapping, so types and messages are those of net::FromJson; everything else is
// passed over. A mapping failure stops the parser.
class ContentReplyReader::Handler {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  explicit Handler(std::int32_t rubricId) : rubric_id_(rubricId) {}

  ContentReply reply;

  // Returns to the state before a document; the rubric id stays. stack_ needs nothing here because
  // Capture resets it before each value.
  void Clear() {
    reply = ContentReply();
    frames_.clear();
    slot_ = Slot::Document;
    skip_depth_ = 0;
    capturing_ = false;
    capture_depth_ = 0;
    key_.clear();
    index_ = 0;
  }

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }

  // A container is passed over, followed as a frame, or gathered. Passing is asked first because
  // it also counts the depth; once a capture is open, the slot is no longer consulted.
  bool on_object_begin(boost::json::error_code&) {
    if (Passing()) return true;
    if (!capturing_) {
      if (slot_ == Slot::Document) return Open(Frame::Root);
      if (slot_ == Slot::Data) return Open(Frame::Data);
      Capture();
    }
    ++capture_depth_;
    return true;
  }

  // Tests the states in the order the begin events do: skip, capture, frame. push_object folds the
  // last n members on the stack into one object, and the capture is complete when its depth is
  // back at 0.
  bool on_object_end(std::size_t n, boost::json::error_code& ec) {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    if (capturing_) {
      stack_.push_object(n);
      return --capture_depth_ == 0 ? EndCapture(ec) : true;
    }
    frames_.pop_back();
    return true;
  }

  bool on_array_begin(boost::json::error_code&) {
    if (Passing()) return true;
    if (!capturing_) {
      if (slot_ == Slot::List) {
        // A repeated `data.data` array starts over: songs, mapping failure and position count of
        // the earlier one are dropped.
        reply.hasList = true;
        reply.songs.clear();
        reply.failure = nullptr;
        index_ = 0;
        return Open(Frame::List);
      }
      Capture();
    }
    ++capture_depth_;
    return true;
  }

  bool on_array_end(std::size_t n, boost::json::error_code& ec) {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    if (capturing_) {
      stack_.push_array(n);
      return --capture_depth_ == 0 ? EndCapture(ec) : true;
    }
    frames_.pop_back();
    return true;
  }

  // A key split between two chunks comes in pieces; they wait in key_, or on the value stack
  // inside a capture, until on_key brings the last one.
  bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    if (skip_depth_ > 0) return true;
    if (capturing_) {
      stack_.push_chars(s);
    } else {
      key_.append(s.data(), s.size());
    }
    return true;
  }

  bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    if (skip_depth_ > 0) return true;
    if (capturing_) {
      stack_.push_key(s);
      return true;
    }
    key_.append(s.data(), s.size());
    // The frame here is Root or Data, since an array has no keys. It decides what `data` means:
    // the outer object under Root, the item list under Data.
    const Frame frame = frames_.back();
    if (frame == Frame::Root) {
      slot_ = key_ == "data" ? Slot::Data : key_ == "code" ? Slot::Code : key_ == "error" ? Slot::Error : Slot::Ignored;
    } else {
      slot_ = key_ == "data" ? Slot::List : Slot::Ignored;
    }
    key_.clear();
    return true;
  }

  // The first piece opens the capture; later pieces and on_string find it open and extend the same
  // string instead of resetting the stack.
  bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    if (!Begin()) return true;
    stack_.push_chars(s);
    return true;
  }
  bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
    if (!Begin()) return true;
    stack_.push_string(s);
    return Ended(ec);
  }
  // Pieces of a number are not kept: the finished value comes through on_int64, on_uint64 or
  // on_double.
  bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code& ec) {
    if (!Begin()) return true;
    stack_.push_int64(i);
    return Ended(ec);
  }
  bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code& ec) {
    if (!Begin()) return true;
    stack_.push_uint64(u);
    return Ended(ec);
  }
  bool on_double(double d, boost::json::string_view, boost::json::error_code& ec) {
    if (!Begin()) return true;
    stack_.push_double(d);
    return Ended(ec);
  }
  bool on_bool(bool b, boost::json::error_code& ec) {
    if (!Begin()) return true;
    stack_.push_bool(b);
    return Ended(ec);
  }
  bool on_null(boost::json::error_code& ec) {
    if (!Begin()) return true;
    stack_.push_null();
    return Ended(ec);
  }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

 private:
  // The containers followed on the way to the items.
  enum class Frame { Root, Data, List };
  // Where the next value goes.
  enum class Slot { Document, Data, Code, Error, List, Item, Ignored };

  // True while passing over a value nobody reads; a container begun there is passed over whole.
  bool Passing() {
    // Must run once per container start, as it counts the depth. An ignored object holding one
    // array goes 1, 2, and the end events bring it back to 0.
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return true;
    }
    if (!capturing_ && slot_ == Slot::Ignored) {
      skip_depth_ = 1;
      return true;
    }
    return false;
  }

  // In a list the next value is an item at once; in an object nothing is read until a key chooses
  // a slot.
  bool Open(Frame frame) {
    frames_.push_back(frame);
    slot_ = frame == Frame::List ? Slot::Item : Slot::Ignored;
    return true;
  }

  void Capture() {
    stack_.reset();
    capturing_ = true;
    capture_depth_ = 0;
    capture_slot_ = slot_;
  }

  // A scalar event: false when nobody reads it.
  bool Begin() {
    if (skip_depth_ > 0) return false;
    if (!capturing_) {
      if (slot_ == Slot::Ignored) return false;
      Capture();
    }
    return true;
  }
  bool Ended(boost::json::error_code& ec) { return capture_depth_ == 0 ? EndCapture(ec) : true; }

  // A gathered value is complete: read it where it belongs.
  bool EndCapture(boost::json::error_code& ec) {
    // The capture flag and slot_ are restored before the value is read, so the next event finds
    // them right even after a mapping failure.
    capturing_ = false;
    const boost::json::value value = stack_.release();
    const Slot slot = capture_slot_;
    if (!frames_.empty()) slot_ = frames_.back() == Frame::List ? Slot::Item : Slot::Ignored;
    try {
      switch (slot) {
        case Slot::Code: net::json_mapping_detail::Read(value, reply.code, "code"); break;
        case Slot::Error: net::json_mapping_detail::Read(value, reply.error, "error"); break;
        // Reached when the document is not an object, so the mapping of the whole response judges
        // its type.
        case Slot::Document: net::FromJsonValue<VideoApiResponse>(value); break;
        // Reached when `data` is not an object; the record is dropped, as the read serves to check
        // the type.
        case Slot::Data: {
          VideoDataJson data;
          net::json_mapping_detail::Read(value, data, "data");
          break;
        }
        case Slot::List: {
          std::optional<std::vector<VideoJson>> list;
          net::json_mapping_detail::Read(value, list, "data.data");
          reply.hasList = list.has_value();
          break;
        }
        case Slot::Item: ReadItem(value); break;
        case Slot::Ignored: break;
      }
    } catch (...) {
      // The exception is stored instead of crossing the parser, which stops on false with an error
      // code set. Write finds parseFailure taken and does not replace it with an offset message.
      reply.parseFailure = std::current_exception();
      ec = boost::json::error::exception;
      return false;
    }
    return true;
  }

  void ReadItem(const boost::json::value& value) {
    // Counted before anything can skip the item: if the second of three has too few versions, the
    // songs link to positions 0 and 2.
    const std::size_t position = index_++;
    VideoJson item;
    const net::json_mapping_detail::Path list{nullptr, "data.data"};
    net::json_mapping_detail::Read(value, item, net::json_mapping_detail::Path{&list, {}, position, true});
    // After a mapping failure the items are still read, so a later type error can end the parsing,
    // but they are no longer mapped.
    if (reply.failure) return;
    try {
      if (std::optional<Video> video = MapContentItem(item, rubric_id_, static_cast<std::int32_t>(position))) {
        reply.songs.push_back(std::move(*video));
      }
    } catch (...) {
      reply.failure = std::current_exception();
      reply.songs.clear();
      reply.songs.shrink_to_fit();
    }
  }

  std::int32_t rubric_id_;
  std::vector<Frame> frames_;
  Slot slot_ = Slot::Document;
  int skip_depth_ = 0;
  bool capturing_ = false;
  int capture_depth_ = 0;
  Slot capture_slot_ = Slot::Document;
  std::string key_;
  std::size_t index_ = 0;
  boost::json::value_stack stack_;
};

struct ContentReplyReader::Parser {
  static boost::json::parse_options Options() {
    boost::json::parse_options options;
    options.max_depth = net::kMaxJsonDepth;
    return options;
  }
  explicit Parser(std::int32_t rubricId) : parser(Options(), rubricId) {}

  boost::json::basic_parser<Handler> parser;
  // Bytes taken by earlier writes. With 100 before and an error 20 bytes into the current chunk,
  // the reported offset is 120.
  std::size_t consumed = 0;
  bool failed = false;
};

ContentReplyReader::ContentReplyReader(std::int32_t rubricId) : rubric_id_(rubricId), parser_(std::make_unique<Parser>(rubricId)) {}

ContentReplyReader::~ContentReplyReader() = default;

namespace {

// The failure of a text that is not valid JSON, worded as net::ParseJson words it.
std::exception_ptr NotJson(std::size_t offset, const boost::json::error_code& error) {
  return std::make_exception_ptr(
      net::JsonMappingError("not valid JSON at offset " + std::to_string(offset) + ": " + error.message()));
}

}  // namespace

void ContentReplyReader::Write(std::string_view bytes) {
  Parser& p = *parser_;
  if (p.failed || bytes.empty()) return;
  boost::json::error_code error;
  // `true` says that more text may follow, so an unfinished document is no error yet. The parser
  // stops once the document is complete, and what is left of the chunk then becomes extra_data.
  const std::size_t used = p.parser.write_some(true, bytes.data(), bytes.size(), error);
  if (!error && used < bytes.size()) error = boost::json::error::extra_data;
  if (error) {
    p.failed = true;
    if (!p.parser.handler().reply.parseFailure) p.parser.handler().reply.parseFailure = NotJson(p.consumed + used, error);
  }
  p.consumed += used;
}

ContentReply ContentReplyReader::Finish() {
  Parser& p = *parser_;
  if (!p.failed) {
    boost::json::error_code error;
    // Says that the text has ended. An unfinished document fails here, and a bare number running
    // to the end reaches the handler in this call, which may set parseFailure itself.
    p.parser.write_some(false, nullptr, 0, error);
    if (error && !p.parser.handler().reply.parseFailure) p.parser.handler().reply.parseFailure = NotJson(p.consumed, error);
  }
  ContentReply reply = std::move(p.parser.handler().reply);
  if (reply.parseFailure) {
    // A failed parse hands over the failure alone. The pointer is copied out first because `reply`
    // is then overwritten with an empty one.
    std::exception_ptr failure = reply.parseFailure;
    reply = ContentReply();
    reply.parseFailure = std::move(failure);
  }
  Reset();
  return reply;
}

// Resetting the parser leaves its handler as it was; without Clear, old frames would misplace the
// next reply's values.
void ContentReplyReader::Reset() {
  parser_->parser.reset();
  parser_->parser.handler().Clear();
  parser_->consumed = 0;
  parser_->failed = false;
}

}  // namespace vitrina
