// Switching a test to a locale that writes "1,5", as the user's locale may be when GTK starts.
#pragma once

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
// localedef. The locale's name, or empty when none can be had.
std::string set_decimal_comma_locale(const TempFolder& scratch);

}  // namespace tarnix::test
