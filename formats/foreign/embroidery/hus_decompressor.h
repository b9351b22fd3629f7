// The expansion of one compressed stream of a HUS or VIP file: static Huffman codes over LZSS
// copies from a 1,024-byte window, in blocks that each carry their code tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CQB_HusDecompressor {
public:
    static constexpr int kWindowSize = 1024;
    static constexpr int kWindowMask = kWindowSize - 1;
    // Literal bytes 0-255, copies of 3 to 256 bytes, and 510 ending the stream.
    static constexpr int kLiteralSymbols = 511;
    static constexpr int kEndSymbol = 510;
    static constexpr int kCodeLengthSymbols = 19;
    static constexpr int kPositionSymbols = 15;
    static constexpr int kChunkSize = 512;
    static constexpr int kMaxOverruns = 5;
    static constexpr int kLiteralTableBits = 12;
    static constexpr int kSmallTableBits = 8;
    // Child links of the code trees: enough for a complete code of every table.
    static constexpr int kTreeLinks = 1021;
    static constexpr int kMaxCodeLength = 16;

    CQB_HusDecompressor();
    ~CQB_HusDecompressor();

    // Expands `length` compressed bytes into `output`, which holds `output_size` bytes. False with
    // a reason when a code table is malformed or the expansion would pass the buffer; what was
    // decoded stays in the output either way (OutputLength).
    bool Expand(const std::uint8_t* input, std::int32_t length, std::uint8_t* output,
                std::int32_t output_size);
    std::int32_t OutputLength() const { return output_length_; }
    // The expansion reached the end symbol rather than the end of its input.
    bool ReachedEnd() const { return reached_end_; }
    const std::string& Reason() const { return reason_; }

    // Stages of the decoding, public for the tests of malformed tables.
    void Decode();
    std::uint16_t DecodeSymbol();
    std::uint16_t DecodePosition();
    void FillBits(int n);
    // Builds the prefix table of 2^tablebits entries and the tree links for longer codes; false
    // (and the decoding ends) when the lengths do not make a complete code within the links.
    // The table is the literal one for 12 bits, the small one for 8.
    bool MakeTable(int nchar, const std::uint8_t* lengths, int tablebits);
    void ReadCodeLengths(int nn, int special);
    void ReadLiteralLengths();

private:
    struct Tables;

    std::uint16_t get_bits(int n);
    std::uint8_t next_byte();
    // Ends the decoding as an inconsistent table does: one more symbol 0, then nothing.
    void fail(const char* why);
    // Moves the first `count` window bytes to the output; false when they would pass it.
    bool flush(int count);
    // The symbol under the bit buffer: its prefix-table entry, then the tree below it.
    std::uint16_t look_up(const std::uint16_t* table, int tablebits, int nchar);
    void obtain_tables();

    const std::uint8_t* input_ = nullptr;
    std::int32_t input_left_ = 0;
    std::int32_t input_offset_ = 0;
    const std::uint8_t* chunk_ = nullptr;
    std::int32_t chunk_length_ = kChunkSize;
    std::int16_t chunk_left_ = 0;
    std::int32_t chunk_index_ = 0;
    std::uint16_t bit_buffer_ = 0;
    std::uint8_t pending_byte_ = 0;
    std::int16_t pending_bits_ = 0;
    std::int16_t overruns_ = 0;
    std::int32_t error_ = 0;
    std::uint16_t symbols_left_ = 0;
    std::uint8_t* output_ = nullptr;
    std::int32_t output_size_ = 0;
    std::int32_t output_length_ = 0;
    bool reached_end_ = false;
    std::string reason_;
    std::unique_ptr<Tables> tables_;
};

// A buffer of `output_size` bytes, zero-filled, holding the expansion of the stream; null when
// the buffer cannot be had. `expanded` (when given) tells how many bytes were decoded and `why`
// why the expansion stopped early.
std::unique_ptr<std::uint8_t[]> HusExpandToNewBuffer(const std::uint8_t* input, std::int32_t length,
                                                     std::int32_t output_size,
                                                     std::int32_t* expanded = nullptr,
                                                     std::string* why = nullptr);
