// Bounded stream decoding over PoDoFo's filters.
#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

#include "core/streams/run_length.h"

#include <algorithm>
#include <memory>

namespace tarnix::pdf {

std::size_t decoded_limit(std::size_t encoded) {
    if (encoded > kMaxDecodedStream / kMaxExpansion) {
        return kMaxDecodedStream;
    }
    return encoded * kMaxExpansion;
}

PoDoFo::pdf_long PdfBoundedOutputStream::Write(const char* buffer, PoDoFo::pdf_long length) {
    if (length <= 0 || overflowed_) {
        return length;
    }
    const auto count = static_cast<std::size_t>(length);
    if (out_.size() > limit_ || count > limit_ - out_.size()) {
        overflowed_ = true;
        return length;
    }
    out_.append(buffer, count);
    return length;
}

namespace {

// Hands the encoded bytes to the decoder in small chunks and stops once the output has
// passed its bound, so a bomb is not inflated to its end.
class ChunkFeeder : public PoDoFo::PdfOutputStream {
public:
    ChunkFeeder(PoDoFo::PdfOutputStream& decoder, const PdfBoundedOutputStream& sink)
        : decoder_(decoder), sink_(sink) {}
    PoDoFo::pdf_long Write(const char* buffer, PoDoFo::pdf_long length) override {
        constexpr PoDoFo::pdf_long kChunk = 4096;
        for (PoDoFo::pdf_long at = 0; at < length && !sink_.overflowed(); at += kChunk) {
            decoder_.Write(buffer + at, std::min(kChunk, length - at));
        }
        return length;
    }
    void Close() override {}

private:
    PoDoFo::PdfOutputStream& decoder_;
    const PdfBoundedOutputStream& sink_;
};

}  // namespace

namespace {

// Runs PoDoFo's `filters` over `data` into `sink`, fed in chunks as PdfStream::GetFilteredCopy
// would feed the whole stream.
void podofo_decode(const PoDoFo::TVecFilters& filters, const PoDoFo::PdfDictionary& parameters,
                   const std::string& data, PdfBoundedOutputStream& sink) {
    std::unique_ptr<PoDoFo::PdfOutputStream> decoder(
        PoDoFo::PdfFilterFactory::CreateDecodeStream(filters, &sink, &parameters));
    ChunkFeeder feeder(*decoder, sink);
    feeder.Write(data.data(), static_cast<PoDoFo::pdf_long>(data.size()));
    // Ends the filters, which frees their state, also after an overflow.
    decoder->Close();
}

}  // namespace

bool decode_stream(PoDoFo::PdfObject& object, std::string& out, std::size_t total_limit) {
    if (!object.HasStream()) {
        return true;
    }
    const PoDoFo::PdfStream* stream = object.GetStream();
    const PoDoFo::pdf_long encoded = stream->GetLength();
    const std::size_t own = decoded_limit(encoded > 0 ? static_cast<std::size_t>(encoded) : 0);
    const std::size_t room = total_limit > out.size() ? total_limit - out.size() : 0;
    const std::size_t bound = std::min(own, room);
    PdfBoundedOutputStream sink(out, out.size() + bound);
    const PoDoFo::TVecFilters filters = PoDoFo::PdfFilterFactory::CreateFilterList(&object);
    if (filters.empty()) {
        stream->GetCopy(&sink);
        return !sink.overflowed();
    }
    // Only the filter entries go to the decoder: PoDoFo 0.9.8 reads an image's own
    // BitsPerComponent as the predictor's and fails on samples under 8 bits.
    PoDoFo::PdfDictionary parameters;
    if (object.IsDictionary()) {
        for (const char* key : {"Filter", "DecodeParms", "F", "DP"}) {
            if (const PoDoFo::PdfObject* value = object.GetDictionary().GetKey(PoDoFo::PdfName(key))) {
                parameters.AddKey(PoDoFo::PdfName(key), *value);
            }
        }
    }
    // PoDoFo 0.9.8's run-length decoder miscounts its runs: the list is run in stages, each
    // run-length entry by our own decoder and the filters between them by PoDoFo's.
    std::string data;
    {
        PdfBoundedOutputStream raw(data, encoded > 0 ? static_cast<std::size_t>(encoded) : 0);
        stream->GetCopy(&raw);
    }
    for (std::size_t first = 0; first < filters.size();) {
        std::size_t last = first;
        const bool run_length = filters[first] == PoDoFo::ePdfFilter_RunLengthDecode;
        if (run_length) {
            ++last;
        } else {
            while (last < filters.size() && filters[last] != PoDoFo::ePdfFilter_RunLengthDecode) {
                ++last;
            }
        }
        const bool final_stage = last == filters.size();
        std::string staged;
        std::string& target = final_stage ? out : staged;
        const std::size_t limit = target.size() + bound;
        if (run_length) {
            const tarnix::core::RunLengthResult r = tarnix::core::run_length_decode(
                reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), target, limit);
            if (r.overflowed) {
                return false;
            }
        } else {
            PdfBoundedOutputStream stage(target, limit);
            const PoDoFo::TVecFilters part(filters.begin() + static_cast<std::ptrdiff_t>(first),
                                           filters.begin() + static_cast<std::ptrdiff_t>(last));
            podofo_decode(part, parameters, data, stage);
            if (stage.overflowed()) {
                return false;
            }
        }
        if (!final_stage) {
            data = std::move(staged);
        }
        first = last;
    }
    return true;
}

bool decode_page_contents(PoDoFo::PdfPage& page, std::string& out) {
    PoDoFo::PdfObject* contents = page.GetContents();
    if (contents == nullptr) {
        return true;
    }
    PoDoFo::PdfVecObjects* objects = page.GetObject()->GetOwner();
    contents = tarnix::pdf::resolve_object(contents, objects);
    if (contents == nullptr) {
        return true;
    }
    if (contents->IsArray()) {
        // Copied: resolving an element may load objects and move the array's storage.
        const PoDoFo::PdfArray parts = contents->GetArray();
        for (const PoDoFo::PdfObject& part : parts) {
            PoDoFo::PdfObject* stream =
                tarnix::pdf::resolve_object(const_cast<PoDoFo::PdfObject*>(&part), objects);
            if (stream == nullptr || !stream->HasStream()) {
                continue;
            }
            if (!out.empty()) {
                out.push_back('\n');
            }
            if (!decode_stream(*stream, out)) {
                return false;
            }
        }
        return true;
    }
    if (contents->HasStream()) {
        return decode_stream(*contents, out);
    }
    return true;
}

}  // namespace tarnix::pdf
