// The shared opener: xdg-open with the address as its one argument, never through a shell.
#include "framework/controls/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cwctype>
#include <mutex>
#include <thread>

#include "platform/res/dialog_template.h"

extern char** environ;

namespace {

bool open_with_desktop(const std::wstring& url) {
    std::string narrow = tarnix::res::to_utf8(url);
    char program[] = "xdg-open";
    char* argv[] = {program, narrow.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

std::mutex& opener_mutex() {
    static std::mutex m;
    return m;
}

CQB_AddressOpener& opener() {
    static CQB_AddressOpener o = open_with_desktop;
    return o;
}

}  // namespace

bool IsOpenableAddress(const std::wstring& url) {
    std::wstring lower;
    for (wchar_t c : url) {
        if (c < 0x21 || c == 0x7f) {
            return false;  // no spaces or control characters in an address we hand on
        }
        lower.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    }
    for (const wchar_t* scheme : {L"http://", L"https://", L"mailto:"}) {
        std::wstring s(scheme);
        if (lower.size() > s.size() && lower.compare(0, s.size(), s) == 0) {
            return true;
        }
    }
    return false;
}

bool OpenAddressOutside(const std::wstring& url) {
    CQB_AddressOpener o;
    {
        std::lock_guard<std::mutex> lock(opener_mutex());
        o = opener();
    }
    return o(url);
}

void SetAddressOpener(CQB_AddressOpener o) {
    std::lock_guard<std::mutex> lock(opener_mutex());
    opener() = o ? std::move(o) : CQB_AddressOpener(open_with_desktop);
}
