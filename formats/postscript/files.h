// In-memory file objects over a byte block, and the ASCII85 and run-length decoding filters
// that inline picture data is read through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/postscript/objects.h"

class CQB_PostscriptVM_Object_FileFilter;

class CQB_PostscriptVM_Object_File : public CQB_PostscriptVM_Object {
public:
    explicit CQB_PostscriptVM_Object_File(CQB_PostscriptVM_Interpreter* context,
                                          std::string_view name = {});
    ~CQB_PostscriptVM_Object_File() override;

    // A new empty file.
    CQB_PostscriptVM_Object* Copy() override;

    // The block stays the caller's and must outlive the reading.
    void SetInput(const std::uint8_t* bytes, std::int32_t length);
    // Takes over the reference; filters decode in the order they were added.
    void AddFilter(CQB_PostscriptVM_Object_FileFilter* filter);
    // Up to n bytes from the read position, also kept with the bytes read so far; none at the
    // end of the input, and none once the run's memory would be passed.
    std::vector<std::uint8_t> Read(std::int64_t n);
    // The bytes read so far through every filter in order; a copy of them without filters.
    // Empty when a filter found nothing to decode.
    std::vector<std::uint8_t> DecodeRead();

    std::vector<CQB_PostscriptVM_Object_FileFilter*> Filters;
    std::vector<std::uint8_t> BytesRead;
    // What "currentfile" gives outside a file's run: reads go on in the program text itself,
    // where the tokenizer stands (the run's input is the only file a run reaches).
    bool Program = false;
    std::int32_t Position() const { return position_; }

private:
    const std::uint8_t* input_ = nullptr;
    std::int32_t length_ = 0;
    std::int32_t position_ = 0;
};

class CQB_PostscriptVM_Object_FileFilter : public CQB_PostscriptVM_Object_File {
public:
    using CQB_PostscriptVM_Object_File::CQB_PostscriptVM_Object_File;
    CQB_PostscriptVM_Object* Copy() override;
    // Decodes `length` bytes into `out`; `expected` is the decoded length the caller awaits, 0
    // when unknown. False when the filter decodes nothing.
    virtual bool Decode(const std::uint8_t* data, std::size_t length, std::size_t expected,
                        std::vector<std::uint8_t>& out);
};

class CQB_PostscriptVM_Object_FileFilter_Ascii85 final : public CQB_PostscriptVM_Object_FileFilter {
public:
    explicit CQB_PostscriptVM_Object_FileFilter_Ascii85(CQB_PostscriptVM_Interpreter* context)
        : CQB_PostscriptVM_Object_FileFilter(context, "ASCII85Decode") {}
    CQB_PostscriptVM_Object* Copy() override;
    bool Decode(const std::uint8_t* data, std::size_t length, std::size_t expected,
                std::vector<std::uint8_t>& out) override;
};

class CQB_PostscriptVM_Object_FileFilter_RunLength final
    : public CQB_PostscriptVM_Object_FileFilter {
public:
    explicit CQB_PostscriptVM_Object_FileFilter_RunLength(CQB_PostscriptVM_Interpreter* context)
        : CQB_PostscriptVM_Object_FileFilter(context, "RunLengthDecode") {}
    CQB_PostscriptVM_Object* Copy() override;
    // Never more than `expected` bytes, or than the run's memory has left when it is 0.
    bool Decode(const std::uint8_t* data, std::size_t length, std::size_t expected,
                std::vector<std::uint8_t>& out) override;
};

namespace tarnix::postscript {
// ASCII85 text as PostScript files hold it: an opening "<~" is passed over, a "~" ends the data,
// only "!" to "u" and a "z" that begins a group are kept, and the kept text is decoded in pieces of
// whole groups, so a text of any length decodes. A group that does not decode ends the data. False
// when nothing was decoded.
bool decode_ascii85_text(std::string_view text, std::vector<std::uint8_t>& out);

// The same decoding fed the text a piece at a time, appending to out, so that long picture data
// need not be gathered first.
class Ascii85Decoder {
public:
    // Bytes beyond limit are not kept; room for about expected bytes is made at once.
    Ascii85Decoder(std::vector<std::uint8_t>& out, std::size_t limit, std::size_t expected);
    // False once the data has ended: its "~" came, a group did not decode, or the limit is met.
    bool Feed(std::string_view text);
    // The last incomplete group; out then holds exactly the decoded bytes.
    void Finish();

private:
    void feed_slice(std::string_view text);

    std::vector<std::uint8_t>& out_;
    std::size_t limit_;
    std::size_t written_;
    std::uint64_t group_ = 0;
    int in_group_ = 0;
    bool started_ = false;
    bool ended_ = false;
};
}  // namespace tarnix::postscript
