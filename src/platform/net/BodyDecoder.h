#pragma once

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vitrina::net {

// Undoes a reply's content encoding (gzip, or deflate in its zlib form) piece by piece, for a
// transfer whose body goes to a body sink: libcurl's own decoding would keep whatever a piece
// decodes to past a pause in a buffer of its own and fail with "Out of memory" on a body that
// decodes to more than that buffer holds, where the transfer's body limit must speak. Each
// decoded piece is at most kOutputBytes. Network thread only, like the transfer it serves.
class BodyDecoder {
 public:
  static constexpr std::size_t kOutputBytes = std::size_t{256} * 1024;
  // Takes one decoded piece; false: stop after it.
  using Output = std::function<bool(std::string_view piece)>;

  // The encodings a transfer with a sink asks for (Accept-Encoding).
  static constexpr const char* kAccepted = "gzip, deflate";

  // A decoder for the value of a reply's Content-Encoding header; null when the body is not
  // encoded ("", "identity"). Throws std::runtime_error naming an encoding it does not undo.
  static std::unique_ptr<BodyDecoder> For(std::string_view contentEncoding);
  ~BodyDecoder();
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;

  // Decodes the next received piece after what an earlier call held back, handing what it
  // decodes to `output`, one piece at a time. True when everything was decoded; false when
  // `output` returned false, with the rest held back (holding()) for the next call, which may
  // bring no new bytes. Throws std::runtime_error when the bytes are not of the encoding.
  bool Decode(std::string_view received, const Output& output);
  // An earlier Decode stopped before the end of what it was given.
  bool holding() const { return holding_; }
  // The body has been received whole and decoded: throws std::runtime_error when it ended inside
  // the encoded stream.
  void Finish() const;

 private:
  BodyDecoder();

  z_stream stream_{};
  std::string input_;   // what a stopped Decode had not decoded yet
  std::string output_;
  bool holding_ = false;
  bool ended_ = false;  // the last stream (gzip member) was complete
};

}  // namespace vitrina::net
