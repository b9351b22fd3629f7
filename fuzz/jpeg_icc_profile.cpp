// Fuzz target: JPEG APP markers gathered into an ICC profile, which is then opened, read and
// turned into a transform. Input: records of a marker byte, a 16-bit length and its data.
#include <lcms2.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "core/draw/icc_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<jpeg_marker_struct> markers;
    std::size_t pos = 0;
    while (pos + 3 <= size && markers.size() < 300) {
        jpeg_marker_struct m{};
        m.marker = data[pos];
        unsigned length = (unsigned(data[pos + 1]) << 8) | data[pos + 2];
        pos += 3;
        if (length > size - pos) {
            length = unsigned(size - pos);
        }
        m.data = const_cast<JOCTET*>(data + pos);
        m.data_length = length;
        m.original_length = length;
        markers.push_back(m);
        pos += length;
    }
    for (std::size_t i = 0; i + 1 < markers.size(); ++i) {
        markers[i].next = &markers[i + 1];
    }
    jpeg_decompress_struct cinfo{};
    cinfo.marker_list = markers.empty() ? nullptr : markers.data();
    std::uint8_t* profile = nullptr;
    std::uint32_t length = 0;
    if (!ReadJpegIccProfile(&cinfo, &profile, &length)) {
        return 0;
    }
    CQB_IccProfileSet set;
    set.input = cmsOpenProfileFromMem(profile, length);
    std::free(profile);
    if (set.input) {
        IccProfileInfo info;
        ReadIccProfileInfo(set.input, info);
        if (set.CreateTransform(2)) {
            const std::uint8_t cmyk[8] = {0, 0, 0, 0, 10, 200, 30, 255};
            std::uint8_t rgb[6];
            set.Convert(cmyk, rgb, 2);
        }
    }
    return 0;
}
