// A decimal-comma locale for tests: an installed one, or one compiled with localedef.
#include "tests/support/decimal_comma_locale.h"

#include <clocale>
#include <cstdlib>

namespace tarnix::test {

namespace {

bool decimal_comma_active() {
    const std::lconv* conv = std::localeconv();
    return conv != nullptr && std::string(conv->decimal_point) == ",";
}

}  // namespace

std::string set_decimal_comma_locale(const TempFolder& scratch) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr && decimal_comma_active()) {
            return name;
        }
    }
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + scratch.path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    ::setenv("LOCPATH", scratch.path().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && decimal_comma_active()) {
        return "de_DE.UTF-8";
    }
    return {};
}

SavedLocale::SavedLocale() : locale_(std::setlocale(LC_ALL, nullptr)) {
    if (const char* locpath = std::getenv("LOCPATH")) {
        locpath_ = locpath;
    }
}

SavedLocale::~SavedLocale() {
    TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
    if (locpath_) {
        ::setenv("LOCPATH", locpath_->c_str(), 1);
    } else {
        ::unsetenv("LOCPATH");
    }
    std::setlocale(LC_ALL, locale_.c_str());
}

}  // namespace tarnix::test
