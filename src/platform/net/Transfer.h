#pragma once

#include <curl/curl.h>

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/BodyDecoder.h"
#include "platform/net/BodySink.h"
#include "platform/net/ClientLimits.h"
#include "platform/net/CurlEasy.h"
#include "platform/net/CurlHeaderList.h"
#include "platform/net/RequestState.h"

namespace vitrina::net {

// One libcurl transfer of the HTTP client: made and configured on the UI thread, then handed to
// the network thread, which alone touches it from then on. Internal to the client.
class Transfer {
 public:
  enum class Auth { None, Basic, Challenge };
  using BodyParser = std::function<std::any(const std::string& body)>;

  struct Options {
    std::string url;
    Method method = Method::Get;
    std::vector<std::pair<std::string, std::string>> fields;  // POST form fields, in order
    Auth auth = Auth::None;
    std::string user;
    std::string password;
    std::chrono::milliseconds connectTimeout{0};  // 0: the client's
    std::chrono::milliseconds timeout{0};         // overall; 0: none
    std::size_t maxBodyBytes = 0;                 // 0: the client's
    bool automaticRetry = true;
    bool cacheEnabled = true;
    BodyParser parser;
    std::shared_ptr<BodySink> sink;  // takes the body in place of `body`
  };

  struct Result {
    RequestState state = RequestState::Error;
    int statusCode = 0;
    std::string body;
    std::size_t bodyBytes = 0;  // the body's size, also when it went to the sink
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;
    std::any parsed;
    std::exception_ptr parseError;
    int retries = 0;
  };

  // Throws std::runtime_error when libcurl refuses the set-up. The trusted certificates are those
  // of `systemCaFolder` (when not empty; libcurl's own system bundle otherwise) and `caBundle`.
  Transfer(std::uint64_t id, const Options& options, const ClientLimits& limits, const std::string& caBundle,
           const std::string& systemCaFolder);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  std::uint64_t id() const { return id_; }
  CURL* handle() const { return easy_.get(); }
  BodySink* sink() const { return sink_.get(); }

  // Network thread, each time the transfer is added to the multi handle: its overall time-out
  // starts counting from `now`.
  void Start(std::chrono::steady_clock::time_point now);
  // Network thread, outside libcurl's calls: the sink asked to go on. Hands the sink what the
  // decoder held back, then ends the pause (libcurl may hand over the held piece at once), or
  // cancels a pause not begun yet; the sink may ask to wait again on the way.
  void Resume(std::chrono::steady_clock::time_point now);
  // Decoded bytes wait for the sink to resume: a transfer that libcurl ended meanwhile is
  // finished only once they have gone.
  bool holdsBody() const { return decoder_holds_; }
  // When the overall time-out passes; none without one, or while paused or holding decoded bytes
  // back (the time held is added to it on resuming).
  std::optional<std::chrono::steady_clock::time_point> deadline() const;
  // Network thread: the outcome of a transfer whose deadline passed, which the caller then takes
  // off the multi handle.
  Result Expire();

  // Network thread, once the transfer ended with `code` and was taken off the multi handle.
  // True when it is a connection failure worth another try and tries are left; the transfer is
  // then reset, ready to be added again.
  bool PrepareRetry(CURLcode code);
  // Network thread: the outcome; runs the body parser of a complete reply.
  Result Finish(CURLcode code);

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  void Set(CURLoption option, long value);
  void Set(CURLoption option, const std::string& value);
  // Counts `bytes` more of the body; false (oversized_) past the limit.
  bool Count(std::size_t bytes);
  // A piece of the (decoded) body to the sink; false when it is past the limit or the sink asked
  // for a pause.
  bool Deliver(std::string_view piece);
  // A received piece through the decoder to the sink; false when the transfer must fail.
  bool Decode(std::string_view received);
  // The transfer starts waiting for its sink: libcurl holds a piece, or the decoder does.
  void Hold(bool byLibcurl);
  void ForgetDecoder();
  // The value of the current reply's header `name` (lower case); empty when it has none.
  std::string Header(std::string_view name) const;
  bool IsConnectionFailure(CURLcode code) const;
  std::string ErrorText(CURLcode code) const;

  std::uint64_t id_;
  Method method_;
  bool automatic_retry_;
  BodyParser parser_;
  std::shared_ptr<BodySink> sink_;
  std::size_t max_body_bytes_;
  std::chrono::milliseconds timeout_;
  int max_retries_;
  int retries_ = 0;
  CurlEasy easy_;
  CurlHeaderList request_headers_;
  std::string form_body_;
  std::string body_;
  std::size_t body_bytes_ = 0;  // of the current reply, whether kept or given to sink_
  std::vector<std::pair<std::string, std::string>> headers_;
  bool got_status_line_ = false;
  bool oversized_ = false;
  std::chrono::steady_clock::time_point deadline_{};
  bool pause_asked_ = false;  // the sink's last Write asked for a pause before the next piece
  bool paused_ = false;       // libcurl holds the transfer
  // A transfer with a sink decodes its body here; chosen at the reply's first piece.
  std::unique_ptr<BodyDecoder> decoder_;
  bool decoder_chosen_ = false;
  bool decoder_holds_ = false;  // the sink asked for a pause before the decoder was done
  std::string decode_error_;
  std::chrono::steady_clock::time_point paused_since_{};
  char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace vitrina::net
