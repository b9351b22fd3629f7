// CQB_LogFile: a plain-text diagnostic log with CR LF line ends, and LogMessage to write to it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "core/files/file_path.h"

// Each line opens, appends to and closes the file, so the log is complete on disk after every
// line. A log may be written from several threads: its lines never interleave.
class CQB_LogFile {
public:
    // Where a log reads the time; tests give fixed clocks.
    struct Clock {
        std::function<std::tm()> local_time;
        std::function<std::uint32_t()> tick_ms;
    };

    CQB_LogFile();
    ~CQB_LogFile();
    CQB_LogFile(const CQB_LogFile&) = delete;
    CQB_LogFile& operator=(const CQB_LogFile&) = delete;

    // Sets the path, clears the flags and creates the file empty (an existing one is deleted
    // first); false when the path is empty or the file cannot be made.
    bool Open(const CQB_FilePath& path);
    // Writes "<seconds since the mark> sec"; with `set_mark` the mark becomes now.
    void LogElapsed(bool set_mark);

    // Hold buffered lines in memory; the next LogMessage creates the file anew and writes them.
    void SetDeferred(bool deferred);
    // The next LogMessage moves the log to "<name>_<y>-<m>-<d>-<h>-<min>-<s>.<ext>".
    void SetRotatePending(bool pending);
    bool IsRotatePending() const;
    bool IsRotated() const;
    // A log kept on purpose: transports leave it where it is after a failed write.
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    CQB_FilePath GetPath() const;
    void SetClock(Clock clock);

private:
    friend void LogMessage(CQB_LogFile* log, const char* format, ...);
    friend void LogMessageV(CQB_LogFile* log, const char* format, va_list args);
    friend void LogMessageBuffered(CQB_LogFile* log, const char* format, ...);
    struct State;

    void write_line(const std::string& line);
    void hold_line(const std::string& line);
    void rotate_if_pending();

    std::unique_ptr<State> state_;
};

// Formats one printf-style line (numbers in the C locale) and appends it with a line end.
void LogMessage(CQB_LogFile* log, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for a caller's own arguments, as its printf-style wrapper passes them on.
void LogMessageV(CQB_LogFile* log, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
// Holds the line while the log is deferred; otherwise appends it when the file exists. Never
// moves the log.
void LogMessageBuffered(CQB_LogFile* log, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The start-up log: null while none is wanted. Not owned.
CQB_LogFile* GetStartupLog();
void SetStartupLog(CQB_LogFile* log);
