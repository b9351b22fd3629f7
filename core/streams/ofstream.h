// CQB_OFStream: the output file stream of every text file the program writes.
#pragma once

#include <cstdint>
#include <ios>
#include <memory>
#include <ostream>

// A narrow output stream on a file named by a wide path. Without std::ios::binary the file is
// in text mode: every line feed reaches the file as CR LF. Numbers are written in the C locale.
// New files get mode 0644 (less the umask).
class CQB_OFStream : public std::ostream {
public:
    static constexpr std::uint32_t kCodePageUtf8 = 65001;

    explicit CQB_OFStream(std::uint32_t code_page = kCodePageUtf8);
    ~CQB_OFStream() override;
    CQB_OFStream(const CQB_OFStream&) = delete;
    CQB_OFStream& operator=(const CQB_OFStream&) = delete;

    // Opens for output (std::ios::out is always added); other writers and readers are not
    // locked out. On failure the stream is in its failed state and the answer is false.
    bool Open(const wchar_t* path, std::ios::openmode mode, std::uint32_t code_page);
    bool is_open() const;
    // Flushes and closes; a failing flush or close sets the failed state.
    void close();
    std::uint32_t CodePage() const { return code_page_; }

private:
    class FileBuf;
    std::unique_ptr<FileBuf> buf_;
    std::uint32_t code_page_;
};

// Writes a zero-terminated wide text as UTF-8; a null or empty text writes nothing.
std::ostream& WriteWideAsUtf8(std::ostream& stream, const wchar_t* text);
inline std::ostream& WriteUtf8(std::ostream& stream, const wchar_t* text) {
    return WriteWideAsUtf8(stream, text);
}
