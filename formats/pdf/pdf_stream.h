// Decoding PDF streams into memory under a size bound, so a deflate bomb stops early.
#pragma once

#include <podofo/podofo.h>

#include <cstddef>
#include <string>

namespace tarnix::pdf {

// A decoded stream holds at most this much, and at most kMaxExpansion times its encoded size.
constexpr std::size_t kMaxDecodedStream = std::size_t{256} << 20;
constexpr std::size_t kMaxExpansion = 1000;

// The bound for a stream of `encoded` bytes.
std::size_t decoded_limit(std::size_t encoded);

// Appends what PoDoFo's filters write to `out` until `out` would pass `limit`; from then on it
// drops what comes and reports the overflow. It never throws: an exception through PoDoFo
// 0.9.8's Flate filter skips the filter's inflateEnd and leaks the zlib state.
class PdfBoundedOutputStream : public PoDoFo::PdfOutputStream {
public:
    PdfBoundedOutputStream(std::string& out, std::size_t limit) : out_(out), limit_(limit) {}
    PoDoFo::pdf_long Write(const char* buffer, PoDoFo::pdf_long length) override;
    void Close() override {}
    bool overflowed() const { return overflowed_; }

private:
    std::string& out_;
    std::size_t limit_;
    bool overflowed_ = false;
};

// Appends the decoded bytes of `object`'s stream to `out`, keeping `out` within
// `total_limit` as well as the stream's own bound. False when a bound was passed (`out` then
// holds a partial stream); an object without a stream adds nothing. PoDoFo's errors pass
// through.
bool decode_stream(PoDoFo::PdfObject& object, std::string& out,
                   std::size_t total_limit = kMaxDecodedStream);

// The page's /Contents (one stream or an array of them, references resolved) decoded and
// joined with a line break between streams. False when a bound was passed.
bool decode_page_contents(PoDoFo::PdfPage& page, std::string& out);

}  // namespace tarnix::pdf
