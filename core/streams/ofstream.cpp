// CQB_OFStream over a POSIX file descriptor, with the CR LF translation of text mode.
#include "core/streams/ofstream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <locale>
#include <string>

#include "platform/sys/code_page.h"
#include "platform/sys/files.h"

class CQB_OFStream::FileBuf : public std::streambuf {
public:
    FileBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
    ~FileBuf() override { close(); }

    bool open(const std::string& path, std::ios::openmode mode) {
        if (fd_ >= 0) {
            return false;
        }
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
        if (mode & std::ios::app) {
            flags |= O_APPEND;
        } else if ((mode & std::ios::trunc) || !(mode & std::ios::in)) {
            flags |= O_TRUNC;
        }
        do {
            fd_ = ::open(path.c_str(), flags, 0644);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) {
            return false;
        }
        if ((mode & std::ios::ate) && ::lseek(fd_, 0, SEEK_END) < 0) {
            close();
            return false;
        }
        text_ = !(mode & std::ios::binary);
        return true;
    }

    bool is_open() const { return fd_ >= 0; }

    bool close() {
        if (fd_ < 0) {
            return true;
        }
        const bool flushed = flush();
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return flushed && closed;
    }

protected:
    int_type overflow(int_type c) override {
        if (!flush()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return flush() ? 0 : -1; }

private:
    bool flush() {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        if (fd_ < 0) {
            return false;
        }
        if (!text_) {
            return tarnix::platform::write_all(fd_, buffer_, size);
        }
        std::string translated;
        translated.reserve(size + size / 8);
        for (std::size_t i = 0; i < size; ++i) {
            if (buffer_[i] == '\n') {
                translated += '\r';
            }
            translated += buffer_[i];
        }
        return tarnix::platform::write_all(fd_, translated.data(), translated.size());
    }

    char buffer_[4096];
    int fd_ = -1;
    bool text_ = true;
};

CQB_OFStream::CQB_OFStream(std::uint32_t code_page)
    : std::ostream(nullptr), buf_(std::make_unique<FileBuf>()), code_page_(code_page) {
    rdbuf(buf_.get());
    imbue(std::locale::classic());
}

CQB_OFStream::~CQB_OFStream() {
    close();
}

bool CQB_OFStream::Open(const wchar_t* path, std::ios::openmode mode, std::uint32_t code_page) {
    code_page_ = code_page;
    std::string utf8;
    if (path == nullptr || !tarnix::platform::wide_to_utf8(path, utf8) || utf8.empty() ||
        !buf_->open(utf8, mode | std::ios::out)) {
        setstate(std::ios::failbit);
        return false;
    }
    clear();
    return true;
}

bool CQB_OFStream::is_open() const {
    return buf_->is_open();
}

void CQB_OFStream::close() {
    if (buf_->is_open() && !buf_->close()) {
        setstate(std::ios::failbit);
    }
}

std::ostream& WriteWideAsUtf8(std::ostream& stream, const wchar_t* text) {
    if (text == nullptr || *text == L'\0') {
        return stream;
    }
    // Units that are no character (lone surrogates, values past U+10FFFF) become U+FFFD, as
    // Windows writes them, so the rest of the text is not lost.
    std::wstring valid(text);
    for (wchar_t& c : valid) {
        const auto u = static_cast<std::uint32_t>(c);
        if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
            c = static_cast<wchar_t>(0xFFFD);
        }
    }
    std::string utf8;
    if (tarnix::platform::wide_to_utf8(valid, utf8)) {
        stream.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    }
    return stream;
}
