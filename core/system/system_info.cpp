// Reading os-release and uname into the system information record.
#include "core/system/system_info.h"

#include "core/system/system_queries.h"
#include "platform/sys/code_page.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tarnix::core {

KernelFacts read_kernel_facts() {
    KernelFacts facts;
    utsname u{};
    if (::uname(&u) == 0) {
        facts.sysname = u.sysname;
        facts.release = u.release;
        facts.version = u.version;
        facts.machine = u.machine;
    }
    return facts;
}

std::string os_release_value(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    const std::string prefix = key + "=";
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string raw = line.substr(prefix.size());
        std::string value;
        char quote = 0;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (quote == 0 && (c == '"' || c == '\'')) {
                quote = c;
            } else if (quote != 0 && c == quote) {
                quote = 0;
            } else if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
                value.push_back(raw[++i]);
            } else {
                value.push_back(c);
            }
        }
        return value;
    }
    return std::string();
}

}  // namespace tarnix::core

namespace {

using tarnix::platform::utf8_or_ansi_to_wide;

// os-release is a few hundred bytes; anything larger is not one.
constexpr std::size_t kMaxOsReleaseBytes = 16384;

bool is_64bit_machine(const std::string& machine) {
    static const char* const k64[] = {"x86_64",  "aarch64", "ppc64",       "ppc64le", "s390x",
                                      "riscv64", "mips64",  "loongarch64", "sparc64", "alpha"};
    for (const char* m : k64) {
        if (machine == m) {
            return true;
        }
    }
    return false;
}

}  // namespace

CQB_SystemInfo::CQB_SystemInfo() {
    bool ok = false;
    std::string text = tarnix::core::read_small_file("/etc/os-release", ok, kMaxOsReleaseBytes);
    if (!ok) {
        text = tarnix::core::read_small_file("/usr/lib/os-release", ok, kMaxOsReleaseBytes);
    }
    build(text, ok, tarnix::core::read_kernel_facts());
}

CQB_SystemInfo::CQB_SystemInfo(const std::string& os_release, bool have_os_release,
                               const tarnix::core::KernelFacts& kernel) {
    build(os_release, have_os_release, kernel);
}

void CQB_SystemInfo::build(const std::string& os_release, bool have_os_release,
                           const tarnix::core::KernelFacts& kernel) {
    using tarnix::core::os_release_value;
    extended = have_os_release;
    std::string pretty = have_os_release ? os_release_value(os_release, "PRETTY_NAME") : "";
    if (pretty.empty() && have_os_release) {
        pretty = os_release_value(os_release, "NAME");
        const std::string version = os_release_value(os_release, "VERSION");
        if (!pretty.empty() && !version.empty()) {
            pretty += " " + version;
        }
    }
    name = utf8_or_ansi_to_wide(pretty.empty() ? std::string("Linux") : pretty);
    edition = have_os_release ? utf8_or_ansi_to_wide(os_release_value(os_release, "VARIANT"))
                              : std::wstring();
    platform = utf8_or_ansi_to_wide(kernel.sysname);

    std::sscanf(kernel.release.c_str(), "%d.%d", &major_version, &minor_version);
    // The kernel's version text starts with its build number: "#1 SMP ...".
    const std::size_t hash = kernel.version.find('#');
    if (hash != std::string::npos) {
        build_number = std::atoi(kernel.version.c_str() + hash + 1);
    }
    machine = kernel.machine;
    is_64bit = is_64bit_machine(machine);

    std::wstring text =
        utf8_or_ansi_to_wide(kernel.release) + L" (Build " + std::to_wstring(build_number) + L")\n";
    if (text.size() > kServicePackChars - 1) {
        text.resize(kServicePackChars - 1);
    }
    service_pack = text;
}
