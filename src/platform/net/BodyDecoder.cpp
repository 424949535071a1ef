/*
 * Turns a compressed reply body back into plain bytes with zlib's streaming inflate. A factory
 * picks a decoder from the header value, received pieces then go through Decode in order, and
 * Finish comes after the last one. Between calls, zlib's stream state and the bytes not yet
 * consumed carry the position, so a piece may end anywhere in the compressed data.
 */
#include "platform/net/BodyDecoder.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vitrina::net {

namespace {

// Trims spaces and tabs, then lowercases: " GZIP " has first 1 and last 4, giving "gzip". Blank
// text gives an empty string.
std::string Lowered(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  std::string lowered(first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1));
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace

std::unique_ptr<BodyDecoder> BodyDecoder::For(std::string_view contentEncoding) {
  const std::string encoding = Lowered(contentEncoding);
  if (encoding.empty() || encoding == "identity") return nullptr;
  // The whole value is compared, so a list such as "gzip, deflate" is refused too.
  if (encoding != "gzip" && encoding != "x-gzip" && encoding != "deflate") {
    throw std::runtime_error("the reply's content encoding \"" + encoding + "\" is not one the client asked for");
  }
  return std::unique_ptr<BodyDecoder>(new BodyDecoder());
}

BodyDecoder::BodyDecoder() {
  // 32 + 15: a gzip or zlib header, whichever comes, with the largest window.
  if (inflateInit2(&stream_, 32 + MAX_WBITS) != Z_OK) throw std::runtime_error("zlib cannot start a decoder");
  output_.resize(kOutputBytes);
}

BodyDecoder::~BodyDecoder() { inflateEnd(&stream_); }

bool BodyDecoder::Decode(std::string_view received, const Output& output) {
  std::string_view input = received;
  // Held bytes precede the new ones in the stream, so both are joined before decoding.
  if (!input_.empty()) {
    input_.append(received);
    input = input_;
  }
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = static_cast<uInt>(input.size());
  holding_ = false;
  for (;;) {
    if (ended_) {
      if (stream_.avail_in == 0) break;
      // Another gzip member follows the one that ended.
      if (inflateReset(&stream_) != Z_OK) throw std::runtime_error("zlib cannot restart its decoder");
      ended_ = false;
    }
    // Each round overwrites the same buffer, so a piece handed out holds its bytes only until
    // `output` returns.
    stream_.next_out = reinterpret_cast<Bytef*>(output_.data());
    stream_.avail_out = static_cast<uInt>(output_.size());
    const int status = inflate(&stream_, Z_NO_FLUSH);
    // Z_BUF_ERROR means only that no progress was possible, so it isn't a failure here.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      throw std::runtime_error(std::string("the reply body cannot be decoded: ") +
                               (stream_.msg != nullptr ? stream_.msg : "not a compressed stream"));
    }
    ended_ = status == Z_STREAM_END;
    const std::size_t produced = output_.size() - stream_.avail_out;
    // Nothing is held back once every byte is taken and the output had room left (or the stream
    // ended, or nothing more could be made).
    const bool nothing_left =
        stream_.avail_in == 0 && (ended_ || stream_.avail_out > 0 || status == Z_BUF_ERROR);
    // A refusal of the very last piece holds nothing back, and Decode then returns true.
    if (produced > 0 && !output(std::string_view(output_.data(), produced)) && !nothing_left) {
      holding_ = true;
      break;
    }
    if (nothing_left || (status == Z_BUF_ERROR && produced == 0)) break;
  }
  // The caller's bytes may not outlive this call: what is left is kept.
  const std::size_t left = stream_.avail_in;
  if (input.data() == input_.data()) {
    // With 100 bytes given and 30 left, the first 70 go.
    input_.erase(0, input_.size() - left);
  } else {
    input_.assign(input.substr(input.size() - left));
  }
  stream_.next_in = nullptr;
  stream_.avail_in = 0;
  return !holding_;
}

// A body without a single byte throws too, since no stream ever ended.
void BodyDecoder::Finish() const {
  if (!ended_) throw std::runtime_error("the reply body ends inside its compressed stream");
}

}  // namespace vitrina::net
