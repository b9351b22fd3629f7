// What an upload sends beside its file: the design's id on the server and the replace choice,
// and the project an upload check asks about.
#pragma once

#include <cstdint>

#include "core/text/wstring.h"

struct CQB_VemoUploadRecord {
    CQB_WString design_id;
    // Set: the server's file of the same name is overwritten.
    std::uint8_t replace = 0;
};

struct CQB_VemoProjectItem {
    CQB_WString name;
};
