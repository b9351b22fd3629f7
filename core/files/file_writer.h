// CQB_FileWriter: base of the program's text-file writers (UTF-8, CR LF line ends).
#pragma once

#include <memory>

#include "core/streams/ofstream.h"

class CQB_FilePath;
struct CQB_FileCreateOptions;

class CQB_FileWriter {
public:
    CQB_FileWriter();
    CQB_FileWriter(const CQB_FileWriter&) = delete;
    CQB_FileWriter& operator=(const CQB_FileWriter&) = delete;
    // Closes the file.
    virtual ~CQB_FileWriter();

    // Creates the file (CQB_FilePath::CreateEmptyFile with `options`, the default record when
    // null) and opens the stream in text mode; true when the stream is open.
    virtual bool Open(const CQB_FilePath& path, const CQB_FileCreateOptions* options,
                      bool overwrite);
    // Closes the file when it is open; a failing close leaves the stream failed. True.
    virtual bool Close();

    CQB_OFStream& Stream() { return stream_; }

protected:
    CQB_OFStream stream_;
};
