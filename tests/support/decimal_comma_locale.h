// Switching a test to a locale that writes "1,5", as the user's locale may be when GTK starts.
#pragma once

#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// glibc keeps the LOCPATH search list it builds for a locale for good; that is not ours.
#define TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS __lsan::ScopedDisabler lsan_disabler
#else
#define TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS
#endif

namespace tarnix::test {

// Sets a decimal-comma locale: an installed one, else one compiled into `scratch` with
// localedef (LOCPATH then names `scratch`). The locale's name, or empty when none can be had.
std::string set_decimal_comma_locale(const TempFolder& scratch);

// Puts the C library's locale and LOCPATH back as they were when it was made: a LOCPATH left
// naming a deleted scratch folder makes every later locale look-up of the process fail and keep
// its search list.
class SavedLocale {
public:
    SavedLocale();
    ~SavedLocale();
    SavedLocale(const SavedLocale&) = delete;
    SavedLocale& operator=(const SavedLocale&) = delete;

private:
    std::string locale_;
    std::optional<std::string> locpath_;
};

}  // namespace tarnix::test
