#include "platform/net/Transfer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/net/UrlEncoding.h"

namespace vitrina::net {

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

Transfer::Transfer(std::uint64_t id, const Options& options, const ClientLimits& limits, const std::string& caBundle,
                   const std::string& systemCaFolder)
    : id_(id),
      method_(options.method),
      automatic_retry_(options.automaticRetry),
      parser_(options.parser),
      sink_(options.sink),
      max_body_bytes_(options.maxBodyBytes > 0 ? options.maxBodyBytes : limits.maxBodyBytes),
      timeout_(options.timeout),
      max_retries_(limits.maxRetries) {
  Set(CURLOPT_URL, options.url);
  Set(CURLOPT_PROTOCOLS_STR, std::string("http,https"));
  Set(CURLOPT_REDIR_PROTOCOLS_STR, std::string("http,https"));
  Set(CURLOPT_FOLLOWLOCATION, 0L);
  Set(CURLOPT_NOSIGNAL, 1L);
  Set(CURLOPT_SSL_VERIFYPEER, 1L);
  Set(CURLOPT_SSL_VERIFYHOST, 2L);
  Set(CURLOPT_ACCEPT_ENCODING, std::string());
  if (!systemCaFolder.empty()) {
    // The system's certificates are looked up in their folder as a handshake needs them, instead of
    // parsing the whole system bundle again for every connection.
    if (curl_easy_setopt(easy_.get(), CURLOPT_CAINFO, nullptr) != CURLE_OK) {
      throw std::runtime_error("libcurl refused a transfer option");
    }
    Set(CURLOPT_CAPATH, systemCaFolder);
  }
  if (!caBundle.empty()) {
    curl_blob blob{const_cast<char*>(caBundle.data()), caBundle.size(), CURL_BLOB_COPY};
    if (curl_easy_setopt(easy_.get(), CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK) {
      throw std::runtime_error("libcurl refused the trusted certificates");
    }
  }

  const auto connect = options.connectTimeout.count() > 0 ? options.connectTimeout : limits.connectTimeout;
  Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
  // The overall time-out is the network thread's (deadline()), since libcurl's would count the
  // time a body sink holds the transfer paused. libcurl runs no speed check while paused.
  Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.idleTimeout.count()));
  if (curl_easy_setopt(easy_.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_body_bytes_)) != CURLE_OK) {
    throw std::runtime_error("libcurl refused the body size limit");
  }

  if (sink_) {
    // A streamed body is a large one: pieces of libcurl's default 16 KiB cost a receive call and a
    // sink call each, where a larger buffer takes what the connection holds at once.
    Set(CURLOPT_BUFFERSIZE, static_cast<long>(BodySink::kPieceBytes));
    // The body is decoded here (BodyDecoder), so that a pause holds compressed bytes and the
    // body limit counts decoded ones.
    Set(CURLOPT_ACCEPT_ENCODING, std::string(BodyDecoder::kAccepted));
    Set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  }
  if (options.method == Method::Post) {
    form_body_ = FormEncode(options.fields);
    Set(CURLOPT_POST, 1L);
    Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(form_body_.size()));
    if (curl_easy_setopt(easy_.get(), CURLOPT_POSTFIELDS, form_body_.c_str()) != CURLE_OK) {
      throw std::runtime_error("libcurl refused the form body");
    }
    request_headers_.Append("Expect:");
  } else {
    Set(CURLOPT_HTTPGET, 1L);
  }
  if (options.auth != Auth::None) {
    Set(CURLOPT_USERNAME, options.user);
    Set(CURLOPT_PASSWORD, options.password);
    // Basic alone is sent with the first request; several schemes make libcurl wait for the
    // server's challenge and answer the scheme it names.
    Set(CURLOPT_HTTPAUTH, options.auth == Auth::Basic ? static_cast<long>(CURLAUTH_BASIC)
                                                      : static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
  }
  if (!options.cacheEnabled) {
    request_headers_.Append("Cache-Control: no-cache");
    request_headers_.Append("Pragma: no-cache");
  }
  if (request_headers_.get() != nullptr) {
    if (curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, request_headers_.get()) != CURLE_OK) {
      throw std::runtime_error("libcurl refused the request headers");
    }
  }

  if (curl_easy_setopt(easy_.get(), CURLOPT_ERRORBUFFER, error_buffer_) != CURLE_OK ||
      curl_easy_setopt(easy_.get(), CURLOPT_WRITEFUNCTION, &Transfer::OnBody) != CURLE_OK ||
      curl_easy_setopt(easy_.get(), CURLOPT_WRITEDATA, this) != CURLE_OK ||
      curl_easy_setopt(easy_.get(), CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) != CURLE_OK ||
      curl_easy_setopt(easy_.get(), CURLOPT_HEADERDATA, this) != CURLE_OK) {
    throw std::runtime_error("libcurl refused the transfer callbacks");
  }
}

void Transfer::Set(CURLoption option, long value) {
  if (curl_easy_setopt(easy_.get(), option, value) != CURLE_OK) {
    throw std::runtime_error("libcurl refused a transfer option");
  }
}

void Transfer::Set(CURLoption option, const std::string& value) {
  if (curl_easy_setopt(easy_.get(), option, value.c_str()) != CURLE_OK) {
    throw std::runtime_error("libcurl refused a transfer option");
  }
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  if (transfer->pause_asked_ && bytes > 0) {
    // libcurl keeps this piece and hands it over again once the transfer is resumed.
    transfer->pause_asked_ = false;
    transfer->Hold(true);
    return CURL_WRITEFUNC_PAUSE;
  }
  // A failure found while resuming ends the transfer at its next piece.
  if (transfer->oversized_ || !transfer->decode_error_.empty()) return 0;
  const std::string_view piece(data, bytes);
  if (!transfer->sink_) {
    if (!transfer->Count(bytes)) return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
    transfer->body_.append(piece);
    return bytes;
  }
  if (!transfer->decoder_chosen_) {
    transfer->decoder_chosen_ = true;
    try {
      transfer->decoder_ = BodyDecoder::For(transfer->Header("content-encoding"));
    } catch (const std::runtime_error& failure) {
      transfer->decode_error_ = failure.what();
      return 0;
    }
  }
  if (!transfer->decoder_) {
    transfer->Deliver(piece);
    return transfer->oversized_ ? 0 : bytes;
  }
  return transfer->Decode(piece) ? bytes : 0;
}

bool Transfer::Count(std::size_t bytes) {
  if (body_bytes_ + bytes > max_body_bytes_) {
    oversized_ = true;
    return false;
  }
  body_bytes_ += bytes;
  return true;
}

bool Transfer::Deliver(std::string_view piece) {
  if (!Count(piece.size())) return false;
  pause_asked_ = !sink_->Write(piece);
  return !pause_asked_;
}

bool Transfer::Decode(std::string_view received) {
  try {
    if (!decoder_->Decode(received, [this](std::string_view piece) { return Deliver(piece); })) {
      // What the decoder holds back goes to the sink when it resumes.
      if (!oversized_) Hold(false);
    }
  } catch (const std::runtime_error& failure) {
    decode_error_ = failure.what();
  }
  return !oversized_ && decode_error_.empty();
}

void Transfer::Hold(bool byLibcurl) {
  if (!paused_ && !decoder_holds_) paused_since_ = std::chrono::steady_clock::now();
  (byLibcurl ? paused_ : decoder_holds_) = true;
}

std::string Transfer::Header(std::string_view name) const {
  for (const auto& [key, value] : headers_) {
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) { return std::tolower(a) == b; })) {
      return value;
    }
  }
  return {};
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    // A new reply begins (after an authentication challenge, for one): forget the previous one.
    transfer->got_status_line_ = true;
    transfer->headers_.clear();
    transfer->body_.clear();
    transfer->body_bytes_ = 0;
    transfer->pause_asked_ = false;
    transfer->ForgetDecoder();
    if (transfer->sink_) transfer->sink_->Begin();
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    transfer->headers_.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
  }
  return bytes;
}

bool Transfer::IsConnectionFailure(CURLcode code) const {
  if (code == CURLE_COULDNT_CONNECT) return true;
  // A GET that was dropped before any reply came may be sent again; a POST may have been acted on.
  if (method_ != Method::Get || got_status_line_) return false;
  return code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR;
}

bool Transfer::PrepareRetry(CURLcode code) {
  if (!automatic_retry_ || retries_ >= max_retries_ || !IsConnectionFailure(code)) return false;
  ++retries_;
  body_.clear();
  body_bytes_ = 0;
  headers_.clear();
  got_status_line_ = false;
  oversized_ = false;
  pause_asked_ = false;
  paused_ = false;
  ForgetDecoder();
  error_buffer_[0] = '\0';
  return true;
}

void Transfer::Start(std::chrono::steady_clock::time_point now) { deadline_ = now + timeout_; }

void Transfer::ForgetDecoder() {
  decoder_.reset();
  decoder_chosen_ = false;
  decoder_holds_ = false;
  decode_error_.clear();
}

void Transfer::Resume(std::chrono::steady_clock::time_point now) {
  pause_asked_ = false;
  if (!paused_ && !decoder_holds_) return;
  if (decoder_holds_) {
    decoder_holds_ = false;
    // A failure here ends the transfer when libcurl hands over its next piece, or at Finish.
    if (Decode({}) && (decoder_holds_ || pause_asked_)) return;  // the sink asked to wait again
  }
  deadline_ += now - paused_since_;
  if (paused_) {
    paused_ = false;
    curl_easy_pause(easy_.get(), CURLPAUSE_CONT);
  }
}

std::optional<std::chrono::steady_clock::time_point> Transfer::deadline() const {
  if (timeout_.count() <= 0 || paused_ || decoder_holds_) return std::nullopt;
  return deadline_;
}

Transfer::Result Transfer::Expire() {
  const std::string text = "timed out after " + std::to_string(timeout_.count()) + " ms with " +
                           std::to_string(body_bytes_) + " bytes received";
  text.copy(error_buffer_, sizeof error_buffer_ - 1);
  error_buffer_[std::min(text.size(), sizeof error_buffer_ - 1)] = '\0';
  return Finish(CURLE_OPERATION_TIMEDOUT);
}

std::string Transfer::ErrorText(CURLcode code) const {
  if (error_buffer_[0] != '\0') return error_buffer_;
  return curl_easy_strerror(code);
}

Transfer::Result Transfer::Finish(CURLcode code) {
  Result result;
  result.retries = retries_;
  if (code == CURLE_OK && decoder_) {
    try {
      decoder_->Finish();
    } catch (const std::runtime_error& failure) {
      decode_error_ = failure.what();
    }
  }
  if (oversized_ || code == CURLE_FILESIZE_EXCEEDED) {
    result.state = RequestState::Error;
    result.error = "the reply body is larger than " + std::to_string(max_body_bytes_) + " bytes";
    return result;
  }
  if (!decode_error_.empty()) {
    result.state = RequestState::Error;
    result.error = decode_error_;
    return result;
  }
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    result.state = RequestState::Finished;
    result.statusCode = static_cast<int>(status);
    if (parser_) {
      try {
        result.parsed = parser_(body_);
      } catch (...) {
        result.parseError = std::current_exception();
      }
    }
    result.body = std::move(body_);
    result.bodyBytes = body_bytes_;
    result.headers = std::move(headers_);
    return result;
  }
  if (code == CURLE_OPERATION_TIMEDOUT) {
    // A kept-alive connection that is reused reports no connect time of its own, so a request
    // that was sent counts as connected too.
    curl_off_t connect_time = 0;
    long request_bytes = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_CONNECT_TIME_T, &connect_time);
    curl_easy_getinfo(easy_.get(), CURLINFO_REQUEST_SIZE, &request_bytes);
    const bool connected = connect_time > 0 || request_bytes > 0;
    result.state = connected ? RequestState::TimedOut : RequestState::ConnectionTimedOut;
  } else {
    result.state = RequestState::Error;
  }
  result.error = ErrorText(code);
  return result;
}

}  // namespace vitrina::net
