// Fuzz target: FCM cut file bytes through the reader with every callback hooked.
#include <cstddef>
#include <cstdint>

#include "formats/foreign/fcm/fcm_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_FcmFile file;
    long events = 0;
    file.userData = &events;
    file.callbacks.onBeginPiece = [](void* u) { ++*static_cast<long*>(u); };
    file.callbacks.onEndPiece = [](void* u) { ++*static_cast<long*>(u); };
    file.callbacks.onMoveTo = [](double, double, void* u) { ++*static_cast<long*>(u); };
    file.callbacks.onLineTo = [](double, double, void* u) { ++*static_cast<long*>(u); };
    file.callbacks.onCurveTo = [](double, double, double, double, double, double, void* u) {
        ++*static_cast<long*>(u);
    };
    file.callbacks.onCircle = [](double, double, double, void* u) { ++*static_cast<long*>(u); };
    (void)file.Read(data, size);
    // Every reported point was read from the file: at least 8 bytes each.
    if (events > static_cast<long>(size)) {
        __builtin_trap();
    }
    return 0;
}
