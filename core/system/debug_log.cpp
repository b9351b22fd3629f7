// The rotating debug log.
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <mutex>

#include "core/streams/ofstream.h"
#include "core/text/c_format.h"

struct CQB_LogFile::State {
    std::mutex mutex;
    CQB_FilePath path;
    bool deferred = false;
    bool rotated = false;
    bool rotate_pending = false;
    bool enabled = false;
    std::uint32_t mark = 0;
    std::string held;
    Clock clock;
};

namespace {

std::atomic<CQB_LogFile*> g_startup_log{nullptr};
std::atomic<CQB_LogFile*> g_debug_log{nullptr};

CQB_LogFile::Clock system_clock() {
    CQB_LogFile::Clock clock;
    clock.local_time = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    clock.tick_ms = [] {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    };
    return clock;
}

// Appends `text` to the file in text mode (line feeds become CR LF).
void append_text(const CQB_FilePath& path, const std::string& text) {
    CQB_OFStream out;
    if (out.Open(path.Text().c_str(), std::ios::app, CQB_OFStream::kCodePageUtf8)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

// Formats the line and hands it to `sink`, one of the log's line writers; nothing without a log.
void log_formatted(CQB_LogFile* log, void (CQB_LogFile::*sink)(const std::string&),
                   const char* format, va_list args) {
    if (log == nullptr) {
        return;
    }
    std::string line;
    tarnix::core::vformat_c(line, format, args);
    (log->*sink)(line);
}

}  // namespace

CQB_LogFile::CQB_LogFile() : state_(std::make_unique<State>()) {
    state_->clock = system_clock();
}

CQB_LogFile::~CQB_LogFile() {
    CQB_LogFile* self = this;
    g_startup_log.compare_exchange_strong(self, nullptr);
    self = this;
    g_debug_log.compare_exchange_strong(self, nullptr);
}

bool CQB_LogFile::Open(const CQB_FilePath& path) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->path = path;
    state_->deferred = state_->rotated = state_->rotate_pending = false;
    if (path.IsEmpty()) {
        return false;
    }
    return path.CreateEmptyFile(nullptr, true);
}

void CQB_LogFile::LogElapsed(bool set_mark) {
    std::uint32_t elapsed;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        const std::uint32_t now = state_->clock.tick_ms();
        elapsed = now - state_->mark;
        if (set_mark) {
            state_->mark = now;
        }
    }
    LogMessage(this, "%f sec\n", static_cast<double>(static_cast<float>(elapsed) / 1000.0f));
}

void CQB_LogFile::SetDeferred(bool deferred) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->deferred = deferred;
}

void CQB_LogFile::SetRotatePending(bool pending) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->rotate_pending = pending;
}

bool CQB_LogFile::IsRotatePending() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->rotate_pending;
}

void CQB_LogFile::SetEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->enabled = enabled;
}

bool CQB_LogFile::IsEnabled() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->enabled;
}

bool CQB_LogFile::IsRotated() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->rotated;
}

CQB_FilePath CQB_LogFile::GetPath() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->path;
}

void CQB_LogFile::SetClock(Clock clock) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->clock = std::move(clock);
}

void CQB_LogFile::rotate_if_pending() {
    State& s = *state_;
    bool create_new = false;
    if (s.deferred) {
        s.deferred = false;
        create_new = true;
    }
    if (s.rotate_pending) {
        s.rotated = true;
        s.rotate_pending = false;
        create_new = true;
        const std::tm t = s.clock.local_time();
        const std::string stamp =
            tarnix::core::format_c("_%d-%d-%d-%d-%d-%d.", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                   t.tm_hour, t.tm_min, t.tm_sec);
        std::wstring name = s.path.GetFileName(CQB_FilePath::kNoExtension);
        name += std::wstring(stamp.begin(), stamp.end());
        name += s.path.GetExtension();
        CQB_FilePath stamped(s.path);
        stamped.SetFileName(name.c_str());
        if (s.path.Exists()) {
            // A failed delete only leaves its error in the last file error.
            s.path.Copy(stamped, nullptr, true, nullptr);
            s.path.DeleteFile();
            create_new = false;
        }
        s.path = stamped;
    }
    if (create_new && !s.path.IsEmpty()) {
        s.path.CreateEmptyFile(nullptr, true);
    }
}

void CQB_LogFile::write_line(const std::string& line) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    rotate_if_pending();
    State& s = *state_;
    if (s.path.IsEmpty() || !s.path.Exists()) {
        return;
    }
    std::string text;
    text.swap(s.held);
    text += line;
    text += '\n';
    append_text(s.path, text);
}

void CQB_LogFile::hold_line(const std::string& line) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    if (s.deferred) {
        s.held += line;
        s.held += '\n';
    } else if (!s.path.IsEmpty() && s.path.Exists()) {
        append_text(s.path, line + "\n");
    }
}

void LogMessage(CQB_LogFile* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    log_formatted(log, &CQB_LogFile::write_line, format, args);
    va_end(args);
}

void LogMessageV(CQB_LogFile* log, const char* format, va_list args) {
    log_formatted(log, &CQB_LogFile::write_line, format, args);
}

void LogMessageBuffered(CQB_LogFile* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    log_formatted(log, &CQB_LogFile::hold_line, format, args);
    va_end(args);
}

CQB_LogFile* GetStartupLog() {
    return g_startup_log.load();
}

void SetStartupLog(CQB_LogFile* log) {
    g_startup_log.store(log);
}

CQB_LogFile* GetDebugLog() {
    return g_debug_log.load();
}

void SetDebugLog(CQB_LogFile* log) {
    g_debug_log.store(log);
}
