// Comparing wide texts without regard to letter case.
#pragma once

// wcsicmp order: the lower-case forms compared unit by unit; <0, 0 or >0.
int CompareIgnoringCase(const wchar_t* a, const wchar_t* b);
