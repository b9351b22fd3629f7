// CQB_VemoDevice_GenericFile: the cutter's bytes written to "output.plt" on the desktop.
#pragma once

#include <cstdio>
#include <memory>

#include "cutting/links/generic_base.h"

class CQB_VemoDevice_GenericFile : public CQB_VemoDevice_GenericBase {
public:
    static constexpr const wchar_t* kFileName = L"output.plt";

    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Creates (or empties) the file; true when it is open.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    // Line feeds are written as carriage return and line feed. Reports the whole length, or 0
    // when the file refused the bytes; false only when no file is open.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    // Not supported.
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool IsOpen() const { return file_ != nullptr; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
};
