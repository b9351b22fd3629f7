// Case-blind comparison of wide texts.
#include "core/text/case_compare.h"

#include <cwctype>

int CompareIgnoringCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        const wint_t ca = std::towlower(static_cast<wint_t>(*a));
        const wint_t cb = std::towlower(static_cast<wint_t>(*b));
        if (ca != cb || ca == 0) {
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
        }
    }
}
