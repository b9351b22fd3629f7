// DebugOutput: the debug log stands in for a debugger's output channel on this system.
#include "core/system/debug_output.h"

#include <cstdarg>
#include <string>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/text/c_format.h"

void DebugOutput(const char* format, ...) {
    CQB_LogFile* log = GetDebugLog();
    if (log == nullptr || format == nullptr) {
        return;
    }
    std::string line;
    va_list args;
    va_start(args, format);
    const bool formatted = tarnix::core::vformat_c(line, format, args);
    va_end(args);
    if (!formatted) {
        return;
    }
    if (line.size() > kDebugOutputMaxBytes - 1) {
        line.resize(kDebugOutputMaxBytes - 1);
    }
    // The log ends the line.
    LogMessage(log, "%s", line.c_str());
}
