#include "catalogue/wire/ContentReplyReader.h"

#include <boost/json/basic_parser_impl.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "catalogue/wire/ContentMapping.h"
#include "catalogue/wire/EscapeFailureWording.h"
#include "platform/net/JsonMapping.h"

namespace vitrina {

namespace {

using Path = net::json_mapping_detail::Path;

// A value of `kind`, standing for the one read in the record mapping's error messages.
boost::json::value OfKind(boost::json::kind kind) {
  switch (kind) {
    case boost::json::kind::null: return nullptr;
    case boost::json::kind::bool_: return false;
    case boost::json::kind::int64: return std::int64_t{0};
    case boost::json::kind::uint64: return std::uint64_t{0};
    case boost::json::kind::double_: return 0.5;
    case boost::json::kind::string: return boost::json::string_kind;
    case boost::json::kind::array: return boost::json::array_kind;
    case boost::json::kind::object: return boost::json::object_kind;
  }
  return nullptr;
}

// The record mapping's failure for a value of type `got` where `expected` belongs.
std::exception_ptr WrongType(const Path& path, std::string_view expected, boost::json::kind got) {
  try {
    net::json_mapping_detail::Fail(path.Text(), expected, OfKind(got));
  } catch (...) {
    return std::current_exception();
  }
}

// The record mapping's failure for an integer that does not fit an int.
std::exception_ptr OutOfRange(const Path& path, const boost::json::value& got) {
  try {
    net::json_mapping_detail::FailRange(path.Text(), "a 32-bit integer", got);
  } catch (...) {
    return std::current_exception();
  }
}

// The failure of a text that is not valid JSON, worded as net::ParseJson words it.
std::exception_ptr NotJson(std::size_t offset, const boost::json::error_code& error) {
  return std::make_exception_ptr(
      net::JsonMappingError("not valid JSON at offset " + std::to_string(offset) + ": " + error.message()));
}

}  // namespace

// The parser's handler. It follows the containers on the way to the items' texts (the document,
// `data`, `data.data`, each item, its three lists and each version) and passes over everything
// else. A value of the wrong type is not a failure at once: like the record mapping, which reads
// the last of duplicate keys and the members in their declared order, the handler keeps a failure
// per member and settles them when the member's record ends (an item, a version) or at the end of
// the text (the document's members). Only the text's syntax stops the parser, which keeps a
// syntax error ahead of any type error, as parsing the whole text before mapping it does.
class ContentReplyReader::Handler {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  explicit Handler(std::int32_t rubricId) : rubric_id_(rubricId) {}

  ContentReply reply;

  void Clear() {
    reply = ContentReply();
    in_ = In::Top;
    slot_ = Slot::Document;
    skip_ = 0;
    document_error_ = nullptr;
    data_error_ = nullptr;
    code_error_ = nullptr;
    error_error_ = nullptr;
    list_failed_ = false;
    index_ = 0;
  }

  // The first failure of the document's members in their declared order (data, code, error).
  std::exception_ptr MappingFailure() const {
    for (const std::exception_ptr* failure : {&document_error_, &data_error_, &code_error_, &error_error_}) {
      if (*failure) return *failure;
    }
    return nullptr;
  }

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }

  bool on_object_begin(boost::json::error_code&) {
    if (Skipping()) return true;
    switch (slot_) {
      case Slot::Document: Enter(In::Root); break;
      case Slot::Data:
        BeginData();
        Enter(In::Data);
        break;
      case Slot::Item:
        BeginItem();
        Enter(In::Item);
        break;
      case Slot::Version:
        if (version_error_) version_error_ = nullptr;
        Enter(In::Version);
        break;
      default:
        Mismatch(boost::json::kind::object);
        skip_ = 1;
        break;
    }
    return true;
  }

  bool on_array_begin(boost::json::error_code&) {
    if (Skipping()) return true;
    switch (slot_) {
      case Slot::List:
        BeginList(true);
        Enter(In::List);
        break;
      case Slot::Rubrics:
      case Slot::Versions:
      case Slot::Covers: BeginItemList(); break;
      default:
        Mismatch(boost::json::kind::array);
        skip_ = 1;
        break;
    }
    return true;
  }

  bool on_object_end(std::size_t, boost::json::error_code&) {
    Close();
    return true;
  }
  bool on_array_end(std::size_t, boost::json::error_code&) {
    Close();
    return true;
  }

  bool on_key_part(boost::json::string_view s, std::size_t n, boost::json::error_code&) {
    if (skip_ == 0) Gather(key_, s, n);
    return true;
  }

  bool on_key(boost::json::string_view s, std::size_t n, boost::json::error_code&) {
    if (skip_ > 0) return true;
    if (n == s.size()) {
      slot_ = KeySlot(std::string_view(s.data(), s.size()));
    } else {
      key_.append(s.data(), s.size());
      slot_ = KeySlot(key_);
    }
    return true;
  }

  bool on_string_part(boost::json::string_view s, std::size_t n, boost::json::error_code&) {
    if (skip_ > 0) return true;
    if (std::string* text = TextOf(slot_)) Gather(*text, s, n);
    return true;
  }

  bool on_string(boost::json::string_view s, std::size_t n, boost::json::error_code&) {
    if (skip_ > 0) return true;
    const std::string_view piece(s.data(), s.size());
    switch (slot_) {
      case Slot::Id:
      case Slot::Label:
      case Slot::ContentDate:
      case Slot::CampaignDate:
        Gather(*TextOf(slot_), piece, n);
        if (item_failed_) field_errors_[Field(slot_)] = nullptr;
        break;
      case Slot::Stream:
        if (element_ == 2) Gather(stream_, piece, n);
        if (version_error_) version_error_ = nullptr;
        break;
      case Slot::Cover:
        if (n == piece.size()) {
          if (choice_.Offer(piece)) cover_.assign(piece);
        } else {
          cover_part_.append(piece);
          if (choice_.Offer(cover_part_)) cover_.swap(cover_part_);
        }
        break;
      case Slot::Rubric:
      case Slot::Ignored: break;
      default: Mismatch(boost::json::kind::string); break;
    }
    Done();
    return true;
  }

  bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }

  bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code&) {
    if (skip_ > 0) return true;
    if (slot_ == Slot::Code || slot_ == Slot::Error) {
      Integer(i);
    } else {
      Mismatch(boost::json::kind::int64);
    }
    Done();
    return true;
  }

  bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code&) {
    if (skip_ > 0) return true;
    if (slot_ == Slot::Code || slot_ == Slot::Error) {
      Integer(u);
    } else {
      Mismatch(boost::json::kind::uint64);
    }
    Done();
    return true;
  }

  bool on_double(double, boost::json::string_view, boost::json::error_code&) { return Scalar(boost::json::kind::double_); }
  bool on_bool(bool, boost::json::error_code&) { return Scalar(boost::json::kind::bool_); }

  bool on_null(boost::json::error_code&) {
    if (skip_ > 0) return true;
    if (slot_ == Slot::List) {
      // A null list reads as no list.
      BeginList(false);
    } else {
      Mismatch(boost::json::kind::null);
    }
    Done();
    return true;
  }

  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

 private:
  // The container being read. Each one's parent is fixed: the document holds Root, Root holds
  // Data, Data holds List, List holds Items, an Item holds Rubrics, Versions and Covers, and
  // Versions holds each Version.
  enum class In : std::uint8_t { Top, Root, Data, List, Item, Rubrics, Versions, Version, Covers };
  // What the next value is. The item's members come in their declared order, so that
  // Field(slot) is the member's rank.
  enum class Slot : std::uint8_t {
    Id,
    Label,
    ContentDate,
    CampaignDate,
    Rubrics,
    Versions,
    Covers,
    Rubric,
    Version,
    Cover,
    Stream,
    Document,
    Data,
    Code,
    Error,
    List,
    Item,
    Ignored,
  };
  static constexpr std::size_t kItemMembers = 7;

  static std::size_t Field(Slot slot) {
    switch (slot) {
      case Slot::Rubric: return Field(Slot::Rubrics);
      case Slot::Version: return Field(Slot::Versions);
      case Slot::Cover: return Field(Slot::Covers);
      default: return static_cast<std::size_t>(slot);
    }
  }

  static void Gather(std::string& text, std::string_view piece, std::size_t total) {
    if (total == piece.size()) {
      text.assign(piece);
    } else {
      text.append(piece);
    }
  }
  static void Gather(std::string& text, boost::json::string_view piece, std::size_t total) {
    Gather(text, std::string_view(piece.data(), piece.size()), total);
  }

  // The buffer a text of `slot` goes to, or none.
  std::string* TextOf(Slot slot) {
    switch (slot) {
      case Slot::Id: return &id_;
      case Slot::Label: return &title_;
      case Slot::ContentDate: return &content_date_;
      case Slot::CampaignDate: return &campaign_date_;
      case Slot::Stream: return element_ == 2 ? &stream_ : nullptr;
      case Slot::Cover: return &cover_part_;
      default: return nullptr;
    }
  }

  Slot KeySlot(std::string_view key) const {
    switch (in_) {
      case In::Root:
        if (key == "data") return Slot::Data;
        if (key == "code") return Slot::Code;
        if (key == "error") return Slot::Error;
        return Slot::Ignored;
      case In::Data: return key == "data" ? Slot::List : Slot::Ignored;
      case In::Version: return key == "v_url" ? Slot::Stream : Slot::Ignored;
      case In::Item:
        if (key.size() < 6 || key[3] != '_') return Slot::Ignored;
        if (key == "ctt_id") return Slot::Id;
        if (key == "ctt_label") return Slot::Label;
        if (key == "ctt_upd_date") return Slot::ContentDate;
        if (key == "cmp_upd_date") return Slot::CampaignDate;
        if (key == "ctt_rub") return Slot::Rubrics;
        if (key == "vod_version") return Slot::Versions;
        if (key == "ctt_cover_url") return Slot::Covers;
        return Slot::Ignored;
      default: return Slot::Ignored;
    }
  }

  static In Parent(In in) {
    switch (in) {
      case In::Root: return In::Top;
      case In::Data: return In::Root;
      case In::List: return In::Data;
      case In::Item: return In::List;
      case In::Version: return In::Versions;
      case In::Rubrics:
      case In::Versions:
      case In::Covers: return In::Item;
      case In::Top: break;
    }
    return In::Top;
  }

  // True while passing over a value nobody reads; a container begun there is passed over whole.
  bool Skipping() {
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    if (slot_ == Slot::Ignored) {
      skip_ = 1;
      return true;
    }
    return false;
  }

  bool Scalar(boost::json::kind kind) {
    if (skip_ > 0) return true;
    Mismatch(kind);
    Done();
    return true;
  }

  void Enter(In in) {
    in_ = in;
    slot_ = SlotIn(in);
  }

  // What the next value of a list is; in an object, its key tells.
  Slot SlotIn(In in) const {
    switch (in) {
      case In::List: return list_failed_ ? Slot::Ignored : Slot::Item;
      case In::Rubrics: return element_failed_ ? Slot::Ignored : Slot::Rubric;
      case In::Versions: return element_failed_ ? Slot::Ignored : Slot::Version;
      case In::Covers: return element_failed_ ? Slot::Ignored : Slot::Cover;
      default: return Slot::Ignored;
    }
  }

  // A container ends: the one passed over, or the one being read.
  void Close() {
    if (skip_ > 0) {
      if (--skip_ == 0) Done();
      return;
    }
    switch (in_) {
      case In::Item: EndItem(); break;
      case In::Version:
        if (version_error_) FailElement(Slot::Version, std::move(version_error_));
        break;
      case In::Versions: versions_ = element_; break;
      default: break;
    }
    in_ = Parent(in_);
    Done();
  }

  // A value of the container being read is complete; in a list, the next element comes.
  void Done() {
    if (in_ == In::List) {
      ++index_;
    } else if (in_ == In::Rubrics || in_ == In::Versions || in_ == In::Covers) {
      ++element_;
    }
    slot_ = SlotIn(in_);
  }

  // A new `data` of the document: what an earlier one read no longer counts.
  void BeginData() { BeginList(false); }

  // A new `data.data` (`present` when it is an array): what an earlier one read no longer counts.
  void BeginList(bool present) {
    reply.hasList = present;
    reply.songs.clear();
    reply.failure = nullptr;
    data_error_ = nullptr;
    list_failed_ = false;
    index_ = 0;
  }

  void BeginItem() {
    id_.clear();
    title_.clear();
    content_date_.clear();
    campaign_date_.clear();
    versions_ = 0;
    stream_.clear();
    choice_.Reset();
    cover_.clear();
    if (item_failed_) {
      field_errors_.fill(nullptr);
      item_failed_ = false;
    }
  }

  // One of the item's lists begins; a duplicate key's list replaces the earlier one's.
  void BeginItemList() {
    const Slot slot = slot_;
    if (item_failed_) field_errors_[Field(slot)] = nullptr;
    element_ = 0;
    element_failed_ = false;
    if (slot == Slot::Versions) {
      versions_ = 0;
      stream_.clear();
      Enter(In::Versions);
    } else if (slot == Slot::Covers) {
      choice_.Reset();
      cover_.clear();
      Enter(In::Covers);
    } else {
      Enter(In::Rubrics);
    }
  }

  void SetFieldError(std::size_t field, std::exception_ptr failure) {
    field_errors_[field] = std::move(failure);
    item_failed_ = true;
  }

  // The element being read of one of the item's lists fails; the list's later elements do not
  // count, since the record mapping stops at the first.
  void FailElement(Slot element, std::exception_ptr failure) {
    element_failed_ = true;
    SetFieldError(Field(element), std::move(failure));
  }

  template <typename T>
  void Integer(T number) {
    const Path path{nullptr, slot_ == Slot::Code ? "code" : "error"};
    int& value = slot_ == Slot::Code ? reply.code : reply.error;
    std::exception_ptr& failure = slot_ == Slot::Code ? code_error_ : error_error_;
    if (std::in_range<int>(number)) {
      value = static_cast<int>(number);
      failure = nullptr;
    } else {
      failure = OutOfRange(path, boost::json::value(number));
    }
  }

  // A value of type `kind` in the current slot, where it does not belong.
  void Mismatch(boost::json::kind kind) {
    const Path list{nullptr, "data.data"};
    const Path item{&list, {}, index_, true};
    const auto member = [&](Slot slot) -> std::string_view {
      static constexpr std::array<std::string_view, kItemMembers> names = {
          "ctt_id", "ctt_label", "ctt_upd_date", "cmp_upd_date", "ctt_rub", "vod_version", "ctt_cover_url"};
      return names[Field(slot)];
    };
    switch (slot_) {
      case Slot::Document: document_error_ = WrongType(Path{}, "an object", kind); break;
      case Slot::Data:
        BeginData();
        data_error_ = WrongType(Path{nullptr, "data"}, "an object", kind);
        break;
      case Slot::Code: code_error_ = WrongType(Path{nullptr, "code"}, "an integer", kind); break;
      case Slot::Error: error_error_ = WrongType(Path{nullptr, "error"}, "an integer", kind); break;
      case Slot::List:
        BeginList(false);
        data_error_ = WrongType(list, "an array", kind);
        break;
      case Slot::Item:
        data_error_ = WrongType(item, "an object", kind);
        list_failed_ = true;
        break;
      case Slot::Id:
      case Slot::Label:
      case Slot::ContentDate:
      case Slot::CampaignDate:
        SetFieldError(Field(slot_), WrongType(Path{&item, member(slot_)}, "a string", kind));
        break;
      case Slot::Rubrics:
      case Slot::Versions:
      case Slot::Covers:
        SetFieldError(Field(slot_), WrongType(Path{&item, member(slot_)}, "an array", kind));
        break;
      case Slot::Rubric:
      case Slot::Cover:
      case Slot::Version: {
        const Path field{&item, member(slot_)};
        FailElement(slot_, WrongType(Path{&field, {}, element_, true}, slot_ == Slot::Version ? "an object" : "a string", kind));
        break;
      }
      case Slot::Stream: {
        const Path field{&item, member(Slot::Versions)};
        const Path version{&field, {}, element_, true};
        version_error_ = WrongType(Path{&version, "v_url"}, "a string", kind);
        break;
      }
      case Slot::Ignored: break;
    }
  }

  // The item ends: its first failing member fails the reply, else it becomes its video.
  void EndItem() {
    if (item_failed_) {
      // A later duplicate key may have mended a member.
      std::exception_ptr first;
      for (const std::exception_ptr& failure : field_errors_) {
        if (failure && !first) first = failure;
      }
      field_errors_.fill(nullptr);
      item_failed_ = false;
      if (first) {
        data_error_ = std::move(first);
        list_failed_ = true;
        return;
      }
    }
    if (reply.failure) return;
    ContentItemFields fields{id_, title_, content_date_, campaign_date_, versions_, stream_, {}};
    if (!choice_.Empty()) fields.cover = cover_;
    try {
      if (std::optional<Video> video = MapContentItem(fields, rubric_id_, static_cast<std::int32_t>(index_), dates_)) {
        reply.songs.push_back(std::move(*video));
      }
    } catch (...) {
      reply.failure = std::current_exception();
      reply.songs.clear();
      reply.songs.shrink_to_fit();
    }
  }

  std::int32_t rubric_id_;
  In in_ = In::Top;
  Slot slot_ = Slot::Document;
  int skip_ = 0;
  std::string key_;

  // The document's members' failures, settled at the end of the text.
  std::exception_ptr document_error_;
  std::exception_ptr data_error_;
  std::exception_ptr code_error_;
  std::exception_ptr error_error_;
  // An item of `data.data` failed: the later ones do not count.
  bool list_failed_ = false;
  // The position of the item being read.
  std::size_t index_ = 0;

  // The item being read: its texts, reused from item to item.
  std::string id_;
  std::string title_;
  std::string content_date_;
  std::string campaign_date_;
  std::size_t versions_ = 0;
  std::string stream_;
  CoverChoice choice_;
  ContentDates dates_;
  std::string cover_;
  std::string cover_part_;
  std::array<std::exception_ptr, kItemMembers> field_errors_;
  bool item_failed_ = false;
  // The element being read of the item's list, and whether an earlier one failed.
  std::size_t element_ = 0;
  bool element_failed_ = false;
  // The failure of the `v_url` of the version being read.
  std::exception_ptr version_error_;
};

struct ContentReplyReader::Parser {
  static boost::json::parse_options Options() {
    boost::json::parse_options options;
    options.max_depth = net::kMaxJsonDepth;
    return options;
  }
  explicit Parser(std::int32_t rubricId) : parser(Options(), rubricId) {}

  boost::json::basic_parser<Handler> parser;
  std::size_t consumed = 0;
  bool failed = false;
  // A failed escape split between pieces is worded as the whole text's parser words it.
  EscapeFailureWording wording;
};

ContentReplyReader::ContentReplyReader(std::int32_t rubricId) : rubric_id_(rubricId), parser_(std::make_unique<Parser>(rubricId)) {}

ContentReplyReader::~ContentReplyReader() = default;

void ContentReplyReader::Write(std::string_view bytes) {
  Parser& p = *parser_;
  if (bytes.empty()) return;
  if (p.failed) {
    if (const std::optional<EscapeFailureWording::Failure> whole = p.wording.More(bytes.size())) {
      p.parser.handler().reply.parseFailure = NotJson(whole->offset, whole->error);
    }
    return;
  }
  boost::json::error_code error;
  const std::size_t used = p.parser.write_some(true, bytes.data(), bytes.size(), error);
  if (!error && used < bytes.size()) error = boost::json::error::extra_data;
  p.wording.Saw(bytes.substr(0, used));
  if (error) {
    p.failed = true;
    const EscapeFailureWording::Failure whole = p.wording.Reword({p.consumed + used, error}, bytes.size() - used);
    p.parser.handler().reply.parseFailure = NotJson(whole.offset, whole.error);
  }
  p.consumed += used;
}

ContentReply ContentReplyReader::Finish() {
  Parser& p = *parser_;
  Handler& handler = p.parser.handler();
  if (!p.failed) {
    boost::json::error_code error;
    p.parser.write_some(false, nullptr, 0, error);
    handler.reply.parseFailure = error ? NotJson(p.consumed, error) : handler.MappingFailure();
  }
  ContentReply reply = std::move(handler.reply);
  if (reply.parseFailure) {
    std::exception_ptr failure = reply.parseFailure;
    reply = ContentReply();
    reply.parseFailure = std::move(failure);
  }
  Reset();
  return reply;
}

void ContentReplyReader::Reset() {
  parser_->parser.reset();
  parser_->parser.handler().Clear();
  parser_->consumed = 0;
  parser_->failed = false;
  parser_->wording.Reset();
}

}  // namespace vitrina
