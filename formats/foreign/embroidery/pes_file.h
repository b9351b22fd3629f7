// PES and PEC stitch files: the PES header walked far enough to find the PEC section, whose
// stitch stream is decoded into colour blocks coloured from the fixed 64-colour PEC palette.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/streams/bit_reader.h"
#include "core/text/wstring.h"
#include "formats/foreign/embroidery/stitch_model.h"

class CQB_FilePath;
class CQB_FileBrotherPes;

class CQB_FileBrotherPes_Block {
public:
    virtual ~CQB_FileBrotherPes_Block() = default;
    virtual bool Read(CQB_FileBrotherPes& pes) { return true; }
};

// What a CEmbOne block holds; none of it reaches the import.
class CQB_FileBrotherPes_StitchGroup {
public:
    virtual ~CQB_FileBrotherPes_StitchGroup() = default;
    virtual bool Read(CQB_BitReader& reader);

    std::int16_t values_a[4] = {};
    double matrix[6] = {};
    std::int16_t values_b[4] = {};
    std::int16_t value_c = 0;
};

class CQB_FileBrotherPes_CEmbOne : public CQB_FileBrotherPes_Block {
public:
    bool Read(CQB_FileBrotherPes& pes) override;

    std::int16_t values[4] = {};
    CQB_FileBrotherPes_StitchGroup group;
};

class CQB_FileBrotherPes_CSewSeg : public CQB_FileBrotherPes_Block {};

class CQB_FileBrotherPes_PecCodeBlock : public CQB_FileBrotherPes_Block {
public:
    // False when the section does not begin with "LA:".
    bool Read(CQB_FileBrotherPes& pes) override;

    std::vector<std::uint8_t> colour_indices;
    std::vector<std::unique_ptr<CQB_EmbroideryColorBlock>> colour_blocks;
};

// Appends the 64 PEC colours (0x00BBGGRR) in index order.
void BuildPecPalette(std::vector<std::uint32_t>& palette);

class CQB_FileBrotherPes {
public:
    // Kinds of the decoded records.
    static constexpr std::int32_t kTrim = 4;
    static constexpr std::int32_t kJump = 5;
    static constexpr std::int32_t kColorChange = 6;
    static constexpr std::int32_t kEnd = 7;
    static constexpr std::int32_t kStitch = 8;
    static constexpr int kStatusCannotOpen = 2;

    explicit CQB_FileBrotherPes(const CQB_StitchCallbacks& callbacks) : callbacks_(callbacks) {}

    // Decodes the file and emits its blocks; false for a file that cannot be read, a wrong
    // signature, or a PES header whose marker is wrong and where no FF FF pair follows.
    bool Read(const CQB_FilePath& path);
    // The same over bytes in memory, which stay the caller's.
    bool ReadBytes(const std::uint8_t* data, std::size_t size);
    void EmitStitches();

    int Status() const { return status_; }
    const std::string& Version() const { return version_; }
    std::uint32_t PecOffset() const { return pec_offset_; }
    const CQB_FileBrotherPes_PecCodeBlock* PecBlock() const { return pec_.get(); }
    // Why the last read failed, or why its decoding stopped short of the end code.
    const std::string& Reason() const { return reason_; }

    CQB_BitReaderLittleEndian& Reader() { return reader_; }
    void SetReason(std::string reason) { reason_ = std::move(reason); }

private:
    bool read_header();

    CQB_StitchCallbacks callbacks_;
    std::string version_;
    std::uint32_t pec_offset_ = 0;
    std::unique_ptr<CQB_FileBrotherPes_CEmbOne> cemb_one_;
    std::unique_ptr<CQB_FileBrotherPes_CSewSeg> csew_seg_;
    std::unique_ptr<CQB_FileBrotherPes_PecCodeBlock> pec_;
    CQB_BitReaderLittleEndian reader_;
    int status_ = 0;
    std::string reason_;
};
