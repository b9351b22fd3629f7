// The scanner: a PostScript file's bytes become interpreter objects, one per Next.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class CQB_PostscriptVM_Interpreter;
class CQB_PostscriptVM_Object;
class CQB_PostscriptVM_Object_CommentStructured;

class CQB_PostscriptVM_Scanner {
public:
    // Flags of Next.
    static constexpr int kBareName = 1;
    static constexpr int kBinarySection = 2;

    // The file is the client's, opened "rb"; it is read through its own buffer.
    CQB_PostscriptVM_Scanner(CQB_PostscriptVM_Interpreter* context, std::FILE* file);
    ~CQB_PostscriptVM_Scanner();
    CQB_PostscriptVM_Scanner(const CQB_PostscriptVM_Scanner&) = delete;
    CQB_PostscriptVM_Scanner& operator=(const CQB_PostscriptVM_Scanner&) = delete;

    // A new object the caller owns, or null: the end of the input (EndOfFile set), a syntax
    // error (EndOfFile clear), or a bound of the run reached (the context's Status is Limit).
    // Every call consumes input or reports the end.
    CQB_PostscriptVM_Object* Next(int flags = 0);
    // ASCII85 text from where reading stands up to its "~>", for the picture data that follows
    // an image operator, handed to use a piece at a time; false at the end of the input or a
    // bound, perhaps after some pieces.
    bool NextAscii85(const std::function<void(std::string_view)>& use);
    // Up to `count` bytes of the text from where reading stands, for picture data read through
    // currentfile: as they are, or with `hex` two hexadecimal digits a byte, other bytes passed
    // over. Fewer at the end of the input or a bound.
    std::string ReadData(std::size_t count, bool hex);
    // The next line into the buffer, ending in one line feed; false at the end of the file or
    // at the line bound.
    bool ReadLine();
    void SkipSpace();
    // Takes over the reference; Next returns it first.
    void PushBack(CQB_PostscriptVM_Object* object);

    // Searches from the first byte for "%!PS-Adobe", anywhere, so a binary preview before it is
    // passed over; found, the rest of its line is passed over too and reading goes on from the
    // next line.
    bool FindHeader();
    // The same for "%PDF-", leaving the file where the search ended.
    bool FindPdfHeader();

    // Where reading stands between lines, to come back to.
    struct Position {
        off_t offset = 0;
        std::int32_t line = 0;
    };
    // Only meaningful while no line is buffered (after FindHeader or Seek).
    Position Tell() const;
    // Back to a told position: nothing buffered or pushed back, the end-of-file flag clear.
    bool Seek(const Position& position);

    std::int32_t ProcedureDepth = 0;
    std::int32_t LineCount = 0;
    std::uint8_t EndOfFile = 0;

private:
    class Accumulator;

    bool at_line_end() const { return pos_ >= line_.size(); }
    int peek() const { return at_line_end() ? -1 : static_cast<unsigned char>(line_[pos_]); }
    // The next character, refilling across lines; -1 at the end of the input or a bound.
    int take_across_lines();
    bool stopped() const;

    CQB_PostscriptVM_Object* next_token(int flags);
    CQB_PostscriptVM_Object* ParseNumberOrName(std::string_view token);
    CQB_PostscriptVM_Object* ReadLiteralName();
    CQB_PostscriptVM_Object* ReadProcedure();
    CQB_PostscriptVM_Object* ReadString();
    CQB_PostscriptVM_Object* ReadHexString();
    CQB_PostscriptVM_Object* ReadAscii85String();
    // The text's pieces to take, which answers false to stop.
    bool read_ascii85_pieces(const std::function<bool(std::string_view)>& take);
    CQB_PostscriptVM_Object* ReadProcessingInstruction();
    CQB_PostscriptVM_Object* ReadXmpPacket();
    CQB_PostscriptVM_Object* ReadComment();
    CQB_PostscriptVM_Object* ReadDscComment();
    CQB_PostscriptVM_Object* ReadAiComment();
    CQB_PostscriptVM_Object* ReadClientInjection(std::string_view text);
    CQB_PostscriptVM_Object* ReadBinarySection();
    void read_arguments(CQB_PostscriptVM_Object_CommentStructured* comment);
    // The bytes of a string body after its "(", escapes applied; false at the end or a bound.
    bool read_string_body(Accumulator& out);
    // One line of the file as it is, its line end included; false when nothing was left.
    bool read_raw_line(Accumulator& out);
    bool find_text(std::string_view text, bool pass_line);
    void forget_buffer();

    std::FILE* file_;
    CQB_PostscriptVM_Interpreter* context_;
    std::string line_;
    std::size_t pos_ = 0;
    // Memory counted for the line buffer beyond what it is now.
    std::size_t line_charged_ = 0;
    CQB_PostscriptVM_Object* pushed_back_ = nullptr;
    // Scanner calls inside one another (procedures, names, comment arguments).
    std::size_t depth_ = 0;
    bool in_arguments_ = false;
    // The count on the last "%%BeginBinary:" line, -1 when it had none.
    std::int64_t binary_count_ = -1;
};
