// File objects read from memory, and the decoding filters run over what was read.
#include "formats/postscript/files.h"

#include <algorithm>
#include <string>

#include "core/streams/run_length.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;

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
    // One pass over the text straight into the output: characters outside the alphabet are
    // passed over, a "z" counts only between groups, and the first group past 32 bits ends the
    // data with what came before it. Five characters give four bytes; only "z" gives more.
    std::size_t room = text.size() / 5 * 4 + 4;
    out.resize(room);
    std::uint8_t* bytes = out.data();
    std::size_t written = 0;
    const auto make_room = [&] {
        if (room - written < 4) {
            room = room * 2 + 4;
            out.resize(room);
            bytes = out.data();
        }
    };
    std::uint64_t group = 0;
    int in_group = 0;
    bool overflow = false;
    for (const char ch : text) {
        const unsigned digit = static_cast<unsigned char>(ch) - 33u;
        if (digit < 85u) {
            group = group * 85 + digit;
            if (++in_group < 5) {
                continue;
            }
            if (group > 0xFFFFFFFFu) {
                overflow = true;
                break;
            }
            make_room();
            bytes[written] = static_cast<std::uint8_t>(group >> 24);
            bytes[written + 1] = static_cast<std::uint8_t>(group >> 16);
            bytes[written + 2] = static_cast<std::uint8_t>(group >> 8);
            bytes[written + 3] = static_cast<std::uint8_t>(group);
            written += 4;
            group = 0;
            in_group = 0;
        } else if (ch == 'z' && in_group == 0) {
            make_room();
            std::fill_n(bytes + written, 4, std::uint8_t{0});
            written += 4;
        }
    }
    // A last group of two to four characters is padded with the highest digit and gives one
    // byte fewer than it has characters; a lone last character completes no byte.
    if (!overflow && in_group > 1) {
        for (int k = in_group; k < 5; ++k) {
            group = group * 85 + 84;
        }
        if (group <= 0xFFFFFFFFu) {
            make_room();
            for (int k = 0; k < in_group - 1; ++k) {
                bytes[written++] = static_cast<std::uint8_t>(group >> (24 - 8 * k));
            }
        }
    }
    out.resize(written);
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
