// What the system information report says about the running system: distribution, kernel, machine.
#pragma once

#include <cstddef>
#include <string>

namespace tarnix::core {

// The kernel's own description, as uname gives it.
struct KernelFacts {
    std::string sysname;
    std::string release;
    std::string version;
    std::string machine;
};

// uname of the running kernel; empty texts when it fails.
KernelFacts read_kernel_facts();

// The value of `key` in os-release text (shell-style, quotes and backslash escapes removed);
// empty when absent.
std::string os_release_value(const std::string& text, const std::string& key);

}  // namespace tarnix::core

// Built once, read field by field.
class CQB_SystemInfo {
public:
    // The service-pack text is cut to this many wide characters, its terminator included.
    static constexpr std::size_t kServicePackChars = 128;

    // Reads "/etc/os-release" (falling back to "/usr/lib/os-release") and uname.
    CQB_SystemInfo();
    // From given os-release text and kernel facts; `have_os_release` false as when neither file
    // could be read.
    CQB_SystemInfo(const std::string& os_release, bool have_os_release,
                   const tarnix::core::KernelFacts& kernel);
    virtual ~CQB_SystemInfo() = default;

    // The distribution's pretty name, else its name and version, else "Linux".
    std::wstring name;
    // The distribution's variant (empty when it names none).
    std::wstring edition;
    // The kernel's name ("Linux").
    std::wstring platform;
    // "%s (Build %d)\n" with the kernel release and its build number, cut to fit.
    std::wstring service_pack;
    int major_version = 0;
    int minor_version = 0;
    int build_number = 0;
    std::string machine;
    bool is_64bit = false;
    // Whether the os-release record could be read.
    bool extended = false;

private:
    void build(const std::string& os_release, bool have_os_release,
               const tarnix::core::KernelFacts& kernel);
};
