// File objects read from memory, and the decoding filters run over what was read.
#include "formats/postscript/files.h"

#include <algorithm>
#include <string>

#include "core/streams/base64.h"
#include "core/streams/run_length.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;

// Kept characters per call of the decoder, well below its length bound.
constexpr std::size_t kAscii85Piece = std::size_t{1} << 20;

bool ps_files_is_ascii85(char c) {
    return c >= '!' && c <= 'u';
}

// Decodes whole groups one at a time until one fails: what a piece held before its bad group.
void ps_files_salvage_groups(std::string_view piece, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < piece.size()) {
        const std::size_t k = piece[i] == 'z' ? 1 : std::min<std::size_t>(5, piece.size() - i);
        std::uint8_t bytes[4];
        const int n = Ascii85Decode(piece.data() + i, k, bytes, sizeof bytes);
        if (n <= 0) {
            return;
        }
        out.insert(out.end(), bytes, bytes + n);
        i += k;
    }
}

}  // namespace

bool tarnix::postscript::decode_ascii85_text(std::string_view text,
                                             std::vector<std::uint8_t>& out) {
    out.clear();
    // "<" and ">" are characters of the alphabet, so the markers are taken apart first: the
    // "<~" opening, and the "~" that ends the data.
    const std::size_t first = text.find_first_not_of(" \t\r\n\f");
    if (first != std::string_view::npos && text.substr(first).starts_with("<~")) {
        text.remove_prefix(first + 2);
    }
    text = text.substr(0, text.find('~'));
    // Five characters give four bytes, and a piece is decoded into room for four a character:
    // no regrowth for long picture data.
    out.reserve(text.size() / 5 * 4 + kAscii85Piece * 4 + 32);
    std::string kept;
    kept.reserve(std::min(text.size(), kAscii85Piece + 5));
    std::size_t in_group = 0;
    std::size_t i = 0;
    for (;;) {
        // Gather a piece of whole groups; a "z" is a group of its own.
        while (i < text.size() && (kept.size() < kAscii85Piece || in_group != 0)) {
            const char c = text[i++];
            if (c == 'z' && in_group == 0) {
                kept.push_back(c);
            } else if (ps_files_is_ascii85(c)) {
                kept.push_back(c);
                in_group = (in_group + 1) % 5;
            }
        }
        if (kept.empty()) {
            break;
        }
        if (i >= text.size() && in_group == 1) {
            // A lone last character completes no byte.
            kept.pop_back();
        }
        const std::size_t start = out.size();
        out.resize(start + kept.size() * 4);
        const int n = Ascii85Decode(kept.data(), kept.size(), out.data() + start, kept.size() * 4);
        if (n < 0) {
            out.resize(start);
            ps_files_salvage_groups(kept, out);
            break;
        }
        out.resize(start + static_cast<std::size_t>(n));
        kept.clear();
        if (i >= text.size()) {
            break;
        }
    }
    // Only a large slack is given back: a shrink copies the whole output.
    if (out.capacity() - out.size() > out.size() / 4 + 4096) {
        out.shrink_to_fit();
    }
    return !out.empty();
}

CQB_PostscriptVM_Object_File::CQB_PostscriptVM_Object_File(CQB_PostscriptVM_Interpreter* context,
                                                           std::string_view name)
    : CQB_PostscriptVM_Object(context, name) {
    Type = CQB_PostscriptVM_ObjectType::FileType;
}

CQB_PostscriptVM_Object_File::~CQB_PostscriptVM_Object_File() {
    Context()->Refund(BytesRead.size());
    if (!TearingDown()) {
        for (CQB_PostscriptVM_Object_FileFilter* filter : Filters) {
            Release(filter);
        }
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_File::Copy() {
    return make<CQB_PostscriptVM_Object_File>(Context());
}

void CQB_PostscriptVM_Object_File::SetInput(const std::uint8_t* bytes, std::int32_t length) {
    input_ = bytes;
    length_ = bytes == nullptr ? 0 : std::max(length, 0);
    position_ = 0;
}

void CQB_PostscriptVM_Object_File::AddFilter(CQB_PostscriptVM_Object_FileFilter* filter) {
    if (filter != nullptr) {
        Filters.push_back(filter);
    }
}

std::vector<std::uint8_t> CQB_PostscriptVM_Object_File::Read(std::int64_t n) {
    const std::int64_t left = length_ - position_;
    const std::size_t count = static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, left));
    if (count == 0 || !Context()->Charge(count)) {
        return {};
    }
    std::vector<std::uint8_t> bytes(input_ + position_, input_ + position_ + count);
    position_ += static_cast<std::int32_t>(count);
    BytesRead.insert(BytesRead.end(), bytes.begin(), bytes.end());
    return bytes;
}

std::vector<std::uint8_t> CQB_PostscriptVM_Object_File::DecodeRead() {
    std::vector<std::uint8_t> data = BytesRead;
    for (CQB_PostscriptVM_Object_FileFilter* filter : Filters) {
        std::vector<std::uint8_t> decoded;
        if (!filter->Decode(data.data(), data.size(), 0, decoded)) {
            return {};
        }
        data = std::move(decoded);
    }
    return data;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_FileFilter::Copy() {
    return make<CQB_PostscriptVM_Object_FileFilter>(Context(), Name);
}

bool CQB_PostscriptVM_Object_FileFilter::Decode(const std::uint8_t*, std::size_t, std::size_t,
                                                std::vector<std::uint8_t>& out) {
    out.clear();
    return false;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_FileFilter_Ascii85::Copy() {
    return make<CQB_PostscriptVM_Object_FileFilter_Ascii85>(Context());
}

bool CQB_PostscriptVM_Object_FileFilter_Ascii85::Decode(const std::uint8_t* data,
                                                        std::size_t length, std::size_t,
                                                        std::vector<std::uint8_t>& out) {
    if (data == nullptr) {
        out.clear();
        return false;
    }
    return tarnix::postscript::decode_ascii85_text({reinterpret_cast<const char*>(data), length},
                                                   out);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_FileFilter_RunLength::Copy() {
    return make<CQB_PostscriptVM_Object_FileFilter_RunLength>(Context());
}

bool CQB_PostscriptVM_Object_FileFilter_RunLength::Decode(const std::uint8_t* data,
                                                          std::size_t length, std::size_t expected,
                                                          std::vector<std::uint8_t>& out) {
    out.clear();
    CQB_PostscriptVM_Interpreter* context = Context();
    const std::size_t memory_left = context->Limits.memory_bytes -
                                    std::min(context->Limits.memory_bytes, context->MemoryUsed());
    const std::size_t limit = expected > 0 ? expected : memory_left;
    if (data != nullptr && length > 0) {
        tarnix::core::run_length_decode(data, length, out, limit);
    }
    return true;
}
