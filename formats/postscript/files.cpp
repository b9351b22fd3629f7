// File objects read from memory, and the decoding filters run over what was read.
#include "formats/postscript/files.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/streams/run_length.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;

// Characters decoded at a time: the room made for a slice's "z" groups stays small.
constexpr std::size_t kAscii85Slice = std::size_t{1} << 16;

}  // namespace

bool tarnix::postscript::decode_ascii85_text(std::string_view text,
                                             std::vector<std::uint8_t>& out) {
    out.clear();
    Ascii85Decoder decoder(out, std::numeric_limits<std::size_t>::max(), text.size() / 5 * 4 + 4);
    decoder.Feed(text);
    decoder.Finish();
    // Only a large slack is given back: a shrink copies the whole output.
    if (out.capacity() - out.size() > out.size() / 4 + 4096) {
        out.shrink_to_fit();
    }
    return !out.empty();
}

tarnix::postscript::Ascii85Decoder::Ascii85Decoder(std::vector<std::uint8_t>& out,
                                                   std::size_t limit, std::size_t expected)
    : out_(out), limit_(limit), written_(out.size()) {
    // A slice takes room for four bytes a character before it is cut back.
    out_.reserve(written_ + std::min(limit, expected) + kAscii85Slice * 4 + 4);
}

bool tarnix::postscript::Ascii85Decoder::Feed(std::string_view text) {
    if (ended_) {
        return false;
    }
    if (!started_) {
        // "<" and ">" are characters of the alphabet, so the markers are taken apart first: the
        // "<~" opening, and the "~" that ends the data.
        const std::size_t first = text.find_first_not_of(" \t\r\n\f");
        if (first == std::string_view::npos) {
            return true;
        }
        started_ = true;
        if (text.substr(first).starts_with("<~")) {
            text.remove_prefix(first + 2);
        }
    }
    const std::size_t tilde = text.find('~');
    text = text.substr(0, tilde);
    while (!text.empty() && !ended_) {
        const std::string_view slice = text.substr(0, kAscii85Slice);
        text.remove_prefix(slice.size());
        feed_slice(slice);
    }
    ended_ = ended_ || tilde != std::string_view::npos;
    return !ended_;
}

void tarnix::postscript::Ascii85Decoder::feed_slice(std::string_view text) {
    // Characters outside the alphabet are passed over and a "z" counts only between groups.
    // Room for a "z" in every character, given back at the end.
    out_.resize(written_ + text.size() * 4 + 4);
    std::uint8_t* bytes = out_.data();
    const auto digit_at = [&text](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[i])) - 33u;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most groups are five alphabet characters in a row: taken whole.
        if (in_group_ == 0 && text.size() - i >= 5) {
            const unsigned d[5] = {digit_at(i), digit_at(i + 1), digit_at(i + 2), digit_at(i + 3),
                                   digit_at(i + 4)};
            if ((d[0] < 85u) & (d[1] < 85u) & (d[2] < 85u) & (d[3] < 85u) & (d[4] < 85u)) {
                const std::uint64_t group =
                    (((std::uint64_t{d[0]} * 85 + d[1]) * 85 + d[2]) * 85 + d[3]) * 85 + d[4];
                if (group > 0xFFFFFFFFu) {
                    ended_ = true;
                    break;
                }
                bytes[written_] = static_cast<std::uint8_t>(group >> 24);
                bytes[written_ + 1] = static_cast<std::uint8_t>(group >> 16);
                bytes[written_ + 2] = static_cast<std::uint8_t>(group >> 8);
                bytes[written_ + 3] = static_cast<std::uint8_t>(group);
                written_ += 4;
                i += 4;
                continue;
            }
        }
        const char ch = text[i];
        const unsigned digit = digit_at(i);
        if (digit < 85u) {
            group_ = group_ * 85 + digit;
            if (++in_group_ < 5) {
                continue;
            }
            // The first group past 32 bits ends the data with what came before it.
            if (group_ > 0xFFFFFFFFu) {
                in_group_ = 0;
                ended_ = true;
                break;
            }
            bytes[written_] = static_cast<std::uint8_t>(group_ >> 24);
            bytes[written_ + 1] = static_cast<std::uint8_t>(group_ >> 16);
            bytes[written_ + 2] = static_cast<std::uint8_t>(group_ >> 8);
            bytes[written_ + 3] = static_cast<std::uint8_t>(group_);
            written_ += 4;
            group_ = 0;
            in_group_ = 0;
        } else if (ch == 'z' && in_group_ == 0) {
            std::fill_n(bytes + written_, 4, std::uint8_t{0});
            written_ += 4;
        }
    }
    if (written_ >= limit_) {
        written_ = limit_;
        in_group_ = 0;
        ended_ = true;
    }
    out_.resize(written_);
}

void tarnix::postscript::Ascii85Decoder::Finish() {
    // A last group of two to four characters is padded with the highest digit and gives one
    // byte fewer than it has characters; a lone last character completes no byte.
    if (in_group_ > 1) {
        std::uint64_t group = group_;
        for (int k = in_group_; k < 5; ++k) {
            group = group * 85 + 84;
        }
        if (group <= 0xFFFFFFFFu) {
            for (int k = 0; k < in_group_ - 1 && written_ < limit_; ++k) {
                out_.push_back(static_cast<std::uint8_t>(group >> (24 - 8 * k)));
                ++written_;
            }
        }
    }
    in_group_ = 0;
    group_ = 0;
    ended_ = true;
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
