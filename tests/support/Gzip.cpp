/*
 * Compresses a text and a run of filler bytes into one gzip body, feeding both through a single
 * deflate stream.
 */
#include "support/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace vitrina::testing {

std::string GzipCompressed(std::string_view text, std::size_t fill, char filler) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot compress");
  }
  // The filler is fed from this one 1 MiB block, so a large fill is never held whole: 2.5 MiB goes
  // in as 1, 1 and 0.5.
  const std::string run(std::size_t{1} << 20, filler);
  std::string compressed;
  std::string out(std::size_t{1} << 16, '\0');
  const auto feed = [&](std::string_view bytes, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      compressed.append(out.data(), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  feed(text, Z_NO_FLUSH);
  for (std::size_t done = 0; done < fill;) {
    const std::size_t take = std::min(run.size(), fill - done);
    done += take;
    feed(std::string_view(run).substr(0, take), Z_NO_FLUSH);
  }
  // Finishing writes out what deflate still holds, and the trailer.
  feed({}, Z_FINISH);
  deflateEnd(&stream);
  return compressed;
}

}  // namespace vitrina::testing
