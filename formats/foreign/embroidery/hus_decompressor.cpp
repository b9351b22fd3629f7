// HUS and VIP stream expansion: each block starts with its symbol count and three code tables
// (the code-length code, the literal/length code written with it, the position code), then
// literal bytes and copies from the window follow until symbol 510.
#include "formats/foreign/embroidery/hus_decompressor.h"

#include <algorithm>
#include <cstring>
#include <new>

struct CQB_HusDecompressor::Tables {
    std::uint8_t literal_lengths[kLiteralSymbols];
    std::uint16_t literal_table[1 << kLiteralTableBits];
    std::uint8_t small_lengths[kCodeLengthSymbols];
    std::uint16_t small_table[1 << kSmallTableBits];
    std::uint16_t left[kTreeLinks];
    std::uint16_t right[kTreeLinks];
    std::uint8_t window[kWindowSize + 2];
};

CQB_HusDecompressor::CQB_HusDecompressor() = default;
CQB_HusDecompressor::~CQB_HusDecompressor() = default;

void CQB_HusDecompressor::obtain_tables() {
    if (tables_ == nullptr) {
        tables_.reset(new (std::nothrow) Tables());
    }
}

bool CQB_HusDecompressor::Expand(const std::uint8_t* input, std::int32_t length,
                                 std::uint8_t* output, std::int32_t output_size) {
    input_ = input;
    input_left_ = input != nullptr ? std::max<std::int32_t>(length, 0) : 0;
    input_offset_ = 0;
    chunk_ = nullptr;
    chunk_length_ = kChunkSize;
    chunk_left_ = 0;
    chunk_index_ = 0;
    error_ = 0;
    output_ = output;
    output_size_ = output != nullptr ? std::max<std::int32_t>(output_size, 0) : 0;
    output_length_ = 0;
    reached_end_ = false;
    reason_.clear();
    tables_.reset();
    obtain_tables();
    if (tables_ == nullptr) {
        reason_ = "no memory for the decoding tables";
        return false;
    }
    Decode();
    tables_.reset();
    return error_ == 0;
}

std::uint8_t CQB_HusDecompressor::next_byte() {
    if (chunk_left_ == 0) {
        if (input_left_ <= 0) {
            // Past the end: a zero byte, counted; the count only has to pass the limit.
            if (overruns_ < 1000) {
                ++overruns_;
            }
            return 0;
        }
        chunk_length_ = input_left_ > kChunkSize - 1 ? kChunkSize : input_left_;
        chunk_ = input_ + input_offset_;
        input_offset_ += chunk_length_;
        input_left_ -= chunk_length_;
        chunk_left_ = static_cast<std::int16_t>(chunk_length_);
        chunk_index_ = 0;
    }
    --chunk_left_;
    return chunk_[chunk_index_++];
}

void CQB_HusDecompressor::FillBits(int n) {
    while (n > pending_bits_) {
        bit_buffer_ = static_cast<std::uint16_t>((bit_buffer_ << pending_bits_) +
                                                 (pending_byte_ >> (8 - pending_bits_)));
        n -= pending_bits_;
        pending_byte_ = next_byte();
        pending_bits_ = 8;
    }
    bit_buffer_ = static_cast<std::uint16_t>((bit_buffer_ << n) + (pending_byte_ >> (8 - n)));
    pending_byte_ = static_cast<std::uint8_t>(pending_byte_ << n);
    pending_bits_ = static_cast<std::int16_t>(pending_bits_ - n);
}

std::uint16_t CQB_HusDecompressor::get_bits(int n) {
    const auto bits =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(bit_buffer_) >> (16 - n));
    FillBits(n);
    return bits;
}

void CQB_HusDecompressor::fail(const char* why) {
    if (error_ == 0) {
        reason_ = why;
    }
    error_ = -1;
    overruns_ = 10;
}

bool CQB_HusDecompressor::MakeTable(int nchar, const std::uint8_t* lengths, int tablebits) {
    obtain_tables();
    // Symbols past the links are let through: a walk that meets one stops as a bad code.
    if (tables_ == nullptr || nchar < 0 || nchar > 1 << kLiteralTableBits ||
        (tablebits != kLiteralTableBits && tablebits != kSmallTableBits)) {
        fail("a code table out of range");
        return false;
    }
    std::uint16_t* table =
        tablebits == kLiteralTableBits ? tables_->literal_table : tables_->small_table;
    std::uint16_t* const left = tables_->left;
    std::uint16_t* const right = tables_->right;
    std::uint16_t count[17] = {};
    std::uint16_t start[18] = {};
    std::uint16_t weight[17] = {};
    for (int ch = 0; ch < nchar; ++ch) {
        if (lengths[ch] > kMaxCodeLength) {
            fail("a code longer than 16 bits");
            return false;
        }
        ++count[lengths[ch]];
    }
    for (int len = 1; len <= 16; ++len) {
        start[len + 1] = static_cast<std::uint16_t>(start[len] + (count[len] << (16 - len)));
    }
    if (start[17] != 0) {
        fail("code lengths that do not fill the code space");
        return false;
    }
    const int jut = 16 - tablebits;
    for (int len = 1; len <= tablebits; ++len) {
        start[len] = static_cast<std::uint16_t>(start[len] >> jut);
        weight[len] = static_cast<std::uint16_t>(1u << (tablebits - len));
    }
    for (int len = tablebits + 1; len <= 16; ++len) {
        weight[len] = static_cast<std::uint16_t>(1u << (16 - len));
    }
    const int size = 1 << tablebits;
    const int first_free = start[tablebits + 1] >> jut;
    if (first_free != 0) {
        std::fill(table + first_free, table + size, 0);
    }
    int avail = nchar;
    const unsigned mask = 1u << (15 - tablebits);
    for (int ch = 0; ch < nchar; ++ch) {
        const int len = lengths[ch];
        if (len == 0) {
            continue;
        }
        const int next = start[len] + weight[len];
        if (len <= tablebits) {
            if (next > size) {
                fail("code lengths that overfill the code space");
                return false;
            }
            std::fill(table + start[len], table + next, static_cast<std::uint16_t>(ch));
        } else {
            unsigned k = start[len];
            std::uint16_t* p = &table[k >> jut];
            for (int steps = len - tablebits; steps > 0; --steps) {
                if (*p == 0) {
                    if (avail >= kTreeLinks) {
                        fail("a code tree needing more than 1,021 links");
                        return false;
                    }
                    left[avail] = right[avail] = 0;
                    *p = static_cast<std::uint16_t>(avail++);
                }
                if (*p >= kTreeLinks) {
                    fail("a code tree linking outside its links");
                    return false;
                }
                p = (k & mask) ? &right[*p] : &left[*p];
                k = (k << 1) & 0xFFFF;
            }
            *p = static_cast<std::uint16_t>(ch);
        }
        start[len] = static_cast<std::uint16_t>(next);
    }
    return true;
}

std::uint16_t CQB_HusDecompressor::look_up(const std::uint16_t* table, int tablebits, int nchar) {
    std::uint16_t j = table[bit_buffer_ >> (16 - tablebits)];
    unsigned mask = 1u << (15 - tablebits);
    // A complete code never walks further than its longest code below the table.
    int steps = kMaxCodeLength - tablebits;
    while (j >= nchar) {
        if (j >= kTreeLinks || steps-- == 0) {
            fail("a code that leaves its tree");
            return 0;
        }
        j = (bit_buffer_ & mask) ? tables_->right[j] : tables_->left[j];
        mask >>= 1;
    }
    return j;
}

void CQB_HusDecompressor::ReadCodeLengths(int nn, int special) {
    Tables& t = *tables_;
    const int count = get_bits(5);
    if (count == 0) {
        const std::uint16_t v = get_bits(5);
        std::fill(t.small_lengths, t.small_lengths + nn, 0);
        std::fill(std::begin(t.small_table), std::end(t.small_table), v);
        return;
    }
    if (count > nn) {
        fail("a code-length count above its symbols");
        return;
    }
    int i = 0;
    while (i < count) {
        int c = bit_buffer_ >> 13;
        if (c == 7) {
            for (unsigned mask = 1u << 12; (mask & bit_buffer_) != 0; mask >>= 1) {
                ++c;
            }
        }
        if (c > kMaxCodeLength) {
            fail("a code longer than 16 bits");
            return;
        }
        FillBits(c < 7 ? 3 : c - 3);
        t.small_lengths[i++] = static_cast<std::uint8_t>(c);
        if (i == special) {
            for (int z = get_bits(2); z > 0 && i < nn; --z) {
                t.small_lengths[i++] = 0;
            }
        }
    }
    std::fill(t.small_lengths + i, t.small_lengths + nn, 0);
    MakeTable(nn, t.small_lengths, kSmallTableBits);
}

void CQB_HusDecompressor::ReadLiteralLengths() {
    Tables& t = *tables_;
    const int count = get_bits(9);
    if (count == 0) {
        const std::uint16_t v = get_bits(9);
        std::fill(std::begin(t.literal_lengths), std::end(t.literal_lengths), 0);
        std::fill(std::begin(t.literal_table), std::end(t.literal_table), v);
        return;
    }
    int i = 0;
    while (i < count) {
        const std::uint16_t c = look_up(t.small_table, kSmallTableBits, kCodeLengthSymbols);
        if (error_ != 0) {
            return;
        }
        FillBits(t.small_lengths[c]);
        if (c > 2) {
            t.literal_lengths[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        const int run = c == 0 ? 1 : c == 1 ? get_bits(4) + 3 : get_bits(9) + 20;
        if (i + run > kLiteralSymbols) {
            fail("a run of zero lengths past the last symbol");
            return;
        }
        std::fill(t.literal_lengths + i, t.literal_lengths + i + run, 0);
        i += run;
    }
    std::fill(t.literal_lengths + i, t.literal_lengths + kLiteralSymbols, 0);
    MakeTable(kLiteralSymbols, t.literal_lengths, kLiteralTableBits);
}

std::uint16_t CQB_HusDecompressor::DecodeSymbol() {
    Tables& t = *tables_;
    if (symbols_left_ == 0) {
        symbols_left_ = get_bits(16);
        ReadCodeLengths(kCodeLengthSymbols, 3);
        if (error_ == 0) {
            ReadLiteralLengths();
        }
        if (error_ == 0) {
            ReadCodeLengths(kPositionSymbols, -1);
        }
        if (error_ == -1) {
            return 0;
        }
    }
    --symbols_left_;
    const std::uint16_t j = look_up(t.literal_table, kLiteralTableBits, kLiteralSymbols);
    if (error_ != 0) {
        return 0;
    }
    FillBits(t.literal_lengths[j]);
    return j;
}

std::uint16_t CQB_HusDecompressor::DecodePosition() {
    const std::uint16_t j = look_up(tables_->small_table, kSmallTableBits, kPositionSymbols);
    if (error_ != 0) {
        return 0;
    }
    FillBits(tables_->small_lengths[j]);
    return j == 0 ? 0 : static_cast<std::uint16_t>((1u << (j - 1)) + get_bits(j - 1));
}

bool CQB_HusDecompressor::flush(int count) {
    if (count <= 0) {
        return true;
    }
    const int room = output_size_ - output_length_;
    const int taken = std::min(count, room);
    if (taken > 0) {
        std::memcpy(output_ + output_length_, tables_->window, static_cast<std::size_t>(taken));
        output_length_ += taken;
    }
    if (taken < count) {
        fail("an expansion longer than its stitch count");
        return false;
    }
    return true;
}

void CQB_HusDecompressor::Decode() {
    obtain_tables();
    if (tables_ == nullptr) {
        fail("no memory for the decoding tables");
        return;
    }
    std::uint8_t* const window = tables_->window;
    bit_buffer_ = 0;
    pending_byte_ = 0;
    pending_bits_ = 0;
    overruns_ = 0;
    symbols_left_ = 0;
    int r = 0;
    FillBits(16);
    if (overruns_ >= kMaxOverruns) {
        return;
    }
    while (overruns_ < kMaxOverruns) {
        const std::uint16_t c = DecodeSymbol();
        if (c <= 255) {
            window[r++] = static_cast<std::uint8_t>(c);
            if (r == kWindowSize) {
                if (!flush(kWindowSize)) {
                    return;
                }
                r = 0;
            }
            continue;
        }
        if (c == kEndSymbol) {
            reached_end_ = true;
            break;
        }
        int n = c - 253;
        const int d = DecodePosition();
        if (error_ != 0) {
            break;
        }
        int i = (r - d - 1) & kWindowMask;
        while (n-- > 0) {
            window[r++] = window[i];
            i = (i + 1) & kWindowMask;
            if (r == kWindowSize) {
                if (!flush(kWindowSize)) {
                    return;
                }
                r = 0;
            }
        }
    }
    flush(r);
}

std::unique_ptr<std::uint8_t[]> HusExpandToNewBuffer(const std::uint8_t* input, std::int32_t length,
                                                     std::int32_t output_size,
                                                     std::int32_t* expanded, std::string* why) {
    if (expanded != nullptr) {
        *expanded = 0;
    }
    const std::size_t size = static_cast<std::size_t>(std::max<std::int32_t>(output_size, 0));
    std::unique_ptr<std::uint8_t[]> out(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]());
    if (out == nullptr) {
        if (why != nullptr) {
            *why = "no memory for the expanded stream";
        }
        return nullptr;
    }
    CQB_HusDecompressor decompressor;
    const bool ok = decompressor.Expand(input, length, out.get(), static_cast<std::int32_t>(size));
    if (expanded != nullptr) {
        *expanded = decompressor.OutputLength();
    }
    if (!ok) {
        if (why != nullptr) {
            *why = decompressor.Reason();
        }
        return nullptr;
    }
    return out;
}
