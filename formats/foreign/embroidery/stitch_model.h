// The stitch model every embroidery reader decodes into, and its emission to the importers:
// colour blocks of stitch records, in tenths of a millimetre, sent as moves and lines in inches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/streams/bit_reader.h"
#include "core/text/color.h"
#include "core/text/wstring.h"

// One decoded record. Block-closing and end records carry zero coordinates.
struct CQB_EmbroideryStitch {
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    std::int32_t end_x = 0;
    std::int32_t end_y = 0;
    std::int32_t kind = 0;
};

// The stitches sewn with one thread, kept in one vector: large designs hold millions.
struct CQB_EmbroideryColorBlock {
    CQB_Color colour = CQB_Color::Black();
    std::vector<CQB_EmbroideryStitch> stitches;
};

struct CQB_EmbroideryThread {
    std::uint32_t colour = 0;  // 0x00BBGGRR
    CQB_WString name;
    std::int32_t catalogue_number = 0;
};

class CQB_EmbroideryThreadTable {
public:
    void ClearThreads() { threads.clear(); }

    // Into `threads`, not owned; null for a block without a thread.
    std::vector<const CQB_EmbroideryThread*> block_colours;
    std::vector<std::unique_ptr<CQB_EmbroideryThread>> threads;
    std::vector<std::uint32_t> colour_indices;
};

class CQB_FileEmbroideryPattern {
public:
    virtual ~CQB_FileEmbroideryPattern() = default;
    virtual void Init() {
        blocks.clear();
        thread_table = std::make_unique<CQB_EmbroideryThreadTable>();
    }

    std::vector<std::unique_ptr<CQB_EmbroideryColorBlock>> blocks;
    std::unique_ptr<CQB_EmbroideryThreadTable> thread_table;
};

// From a reader to its consumer; every callback gets the user pointer last. Points in inches.
struct CQB_StitchCallbacks {
    void* user = nullptr;
    void (*BeginShape)(void* user) = nullptr;
    void (*EndShape)(void* user) = nullptr;
    void (*SetColor)(std::uint32_t colour, void* user) = nullptr;
    void (*MoveTo)(double x, double y, void* user) = nullptr;
    void (*LineTo)(double x, double y, void* user) = nullptr;
    void (*CurveTo)(double x1, double y1, double x2, double y2, double x3, double y3,
                    void* user) = nullptr;
};

namespace tarnix::formats::embroidery {

// The bounds of one pattern read from outside bytes.
inline constexpr std::uint64_t kMaxStitchFileBytes = 64ull << 20;
inline constexpr std::size_t kMaxStitchRecords = 5'000'000;
inline constexpr std::size_t kMaxColorBlocks = 1'000;

// File units (tenths of a millimetre) per inch.
inline constexpr double kStitchUnitsPerInch = 254.0;

// Sends the blocks to the callbacks: blocks of fewer than two records are skipped; each other
// block is a shape in its colour, moving to its first record's start (where the needle is),
// then a line to the end of every record of `stitch_kind` and a move to the end of every other,
// the first record's included: every stitch is a segment from where the needle was.
void emit_stitch_blocks(const std::vector<std::unique_ptr<CQB_EmbroideryColorBlock>>& blocks,
                        std::int32_t stitch_kind, const CQB_StitchCallbacks& callbacks);

}  // namespace tarnix::formats::embroidery

// The reader of the machine formats (JEF, SEW, DST, EXP, XXX, HUS, VIP); its stitch kind is 4.
class CQB_FileEmbroidery {
public:
    // Kinds of the decoded records.
    static constexpr std::int32_t kJump = 0;
    static constexpr std::int32_t kDstJump = 1;
    static constexpr std::int32_t kColorChange = 2;
    // HUS and VIP attribute 0x90: a move of its own kind.
    static constexpr std::int32_t kHusMove = 3;
    static constexpr std::int32_t kStitch = 4;
    static constexpr std::int32_t kStatusCannotOpen = 2;

    explicit CQB_FileEmbroidery(const CQB_StitchCallbacks& callbacks) : callbacks_(callbacks) {}

    // Each decodes the file and emits its blocks; false (status 2) when it cannot be read.
    bool ReadDst(const CQB_FilePath& path);
    bool ReadExp(const CQB_FilePath& path);
    bool ReadXxx(const CQB_FilePath& path);
    // JEF and SEW name their threads in the Janome chart.
    bool ReadJef(const CQB_FilePath& path);
    bool ReadSew(const CQB_FilePath& path);
    // HUS names its threads in its own chart, VIP stores scrambled colours; both keep the
    // stitches in three compressed streams.
    bool ReadHus(const CQB_FilePath& path);
    bool ReadVip(const CQB_FilePath& path);
    // The same over bytes in memory, which stay the caller's.
    bool ReadDstBytes(const std::uint8_t* data, std::size_t size);
    bool ReadExpBytes(const std::uint8_t* data, std::size_t size);
    bool ReadXxxBytes(const std::uint8_t* data, std::size_t size);
    bool ReadJefBytes(const std::uint8_t* data, std::size_t size);
    bool ReadSewBytes(const std::uint8_t* data, std::size_t size);
    bool ReadHusBytes(const std::uint8_t* data, std::size_t size);
    bool ReadVipBytes(const std::uint8_t* data, std::size_t size);
    // One DST header field: "TC" (any case) adds a thread of the hexadecimal colour 0x00BBGGRR.
    void AddHeaderField(const std::string& key, const std::string& value);

    void EmitStitches();
    CQB_FileEmbroideryPattern* Pattern() { return pattern_.get(); }
    int Status() const { return status_; }
    // Why the last read failed, or why its decoding stopped short of the end.
    const std::string& Reason() const { return reason_; }

protected:
    // Opens the bytes and starts a fresh pattern; false when there is nothing to read.
    bool begin_read(const std::uint8_t* data, std::size_t size);
    void end_read();
    // Appends a block coloured by the next thread; false at the block bound.
    bool open_block();
    // Appends the record by (dx, dy) from the running position to the open block, opening one
    // when none is; false at a bound.
    bool add_record(std::int32_t dx, std::int32_t dy, std::int32_t kind);
    // Appends a zero record of `kind` to the open block, if any, and closes it.
    void close_block(std::int32_t kind);
    bool read_file(const CQB_FilePath& path, std::string& bytes);
    // The chart colour of block n: JEF's thread numbers, else SEW's block threads; 0 for none.
    std::uint32_t chart_colour_of_block(std::size_t n) const;
    // The HUS and VIP layout after the colours: three streams expanded to N entries each.
    bool read_stream_entries(bool vip, const std::uint8_t* data, std::size_t size);

    CQB_StitchCallbacks callbacks_;
    std::unique_ptr<CQB_FileEmbroideryPattern> pattern_;
    CQB_BitReaderLittleEndian reader_;
    int status_ = 0;
    std::string reason_;
    CQB_EmbroideryColorBlock* open_ = nullptr;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::size_t records_ = 0;
    // The blocks take chart threads by number (JEF, SEW) rather than the thread list in order.
    bool chart_colours_ = false;
};

// Empties the list and fills it with the 78 threads of the Janome chart, in order (names and
// catalogue numbers with them).
void BuildJanomeThreadTable(std::vector<std::unique_ptr<CQB_EmbroideryThread>>& threads);
// Empties the list and fills it with the 29 threads of the HUS chart, in order.
void BuildHusThreadTable(std::vector<std::unique_ptr<CQB_EmbroideryThread>>& threads);
