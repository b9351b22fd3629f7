// ICC profile conversion through Little CMS, the CMYK fallbacks, the JPEG profile gatherer, the
// profile text reader and the module handle holder.
#include "core/draw/icc_profile.h"

#include <dlfcn.h>
#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "core/text/color.h"

void CQB_IccProfileSet::Close() {
    if (input) {
        cmsCloseProfile(input);
        input = nullptr;
    }
    if (output) {
        cmsCloseProfile(output);
        output = nullptr;
    }
    if (transform) {
        cmsDeleteTransform(transform);
        transform = nullptr;
    }
}

bool CQB_IccProfileSet::CreateTransform(int kind) {
    fallback = nullptr;
    kind_ = kind;
    if (input) {
        if (!output) {
            output = cmsCreate_sRGBProfile();
            if (!output) {
                return false;
            }
        }
        if (transform) {
            cmsDeleteTransform(transform);
            transform = nullptr;
        }
        cmsUInt32Number in_format = kind == 0 ? TYPE_GRAY_8 : kind == 2 ? TYPE_CMYK_8 : TYPE_RGB_8;
        cmsHPROFILE profiles[2] = {input, output};
        transform = cmsCreateMultiprofileTransform(profiles, 2, in_format, TYPE_RGB_8,
                                                   INTENT_PERCEPTUAL, 0);
        if (transform) {
            return true;
        }
    }
    if (kind == 2) {
        fallback = IccSimpleCmykToRgb;
        return true;
    }
    if (kind == 3) {
        fallback = IccInkCmykToRgb;
        return true;
    }
    return false;
}

bool CQB_IccProfileSet::Convert(const std::uint8_t* in, std::uint8_t* out,
                                std::uint32_t count) const {
    if (transform) {
        cmsDoTransform(transform, in, out, count);
        return true;
    }
    if (!fallback) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        fallback(nullptr, in + 4 * std::size_t(i), out + 3 * std::size_t(i));
    }
    return true;
}

void IccSimpleCmykToRgb(void*, const std::uint8_t* in, std::uint8_t* out) {
    int w = 255 - in[3];
    for (int k = 0; k < 3; ++k) {
        int v = w - in[k];
        out[k] = std::uint8_t(v < 0 ? 0 : v);
    }
}

void IccInkCmykToRgb(void*, const std::uint8_t* in, std::uint8_t* out) {
    double r, g, b;
    CmykToRgb(in[0] / 255.0, in[1] / 255.0, in[2] / 255.0, in[3] / 255.0, r, g, b);
    out[0] = std::uint8_t(r * 255);
    out[1] = std::uint8_t(g * 255);
    out[2] = std::uint8_t(b * 255);
}

bool ReadIccProfileInfo(IccProfileHandle profile, IccProfileInfo& info) {
    auto read = [profile](cmsInfoType type, std::string& text) {
        cmsUInt32Number n = cmsGetProfileInfoASCII(profile, type, "en", "US", nullptr, 0);
        if (n == 0) {
            return;
        }
        std::string buffer(n + 1, '\0');
        cmsGetProfileInfoASCII(profile, type, "en", "US", buffer.data(), n + 1);
        text.assign(buffer.c_str());
    };
    if (!profile) {
        return true;
    }
    read(cmsInfoDescription, info.description);
    read(cmsInfoManufacturer, info.manufacturer);
    read(cmsInfoModel, info.model);
    read(cmsInfoCopyright, info.copyright);
    return true;
}

bool ReadJpegIccProfile(jpeg_decompress_struct* decompressor, std::uint8_t** data,
                        std::uint32_t* length) {
    if (!data || !length) {
        return false;
    }
    *data = nullptr;
    *length = 0;
    if (!decompressor || !decompressor->marker_list) {
        return false;
    }
    constexpr unsigned header = 14;
    // Payload sizes and positions by sequence number (1..255); 0 size means not seen.
    const JOCTET* payload[256] = {};
    unsigned size[256] = {};
    bool seen[256] = {};
    int count = -1;
    for (jpeg_saved_marker_ptr m = decompressor->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 2 || m->data_length < header ||
            std::memcmp(m->data, "ICC_PROFILE\0", 12) != 0) {
            continue;
        }
        int seq = m->data[12];
        int total = m->data[13];
        if (count < 0) {
            count = total;
        } else if (count != total) {
            return false;
        }
        if (seq < 1 || seq > count || seen[seq]) {
            return false;
        }
        seen[seq] = true;
        payload[seq] = m->data + header;
        size[seq] = m->data_length - header;
    }
    if (count <= 0) {
        return false;
    }
    std::uint64_t sum = 0;
    for (int i = 1; i <= count; ++i) {
        if (!seen[i]) {
            return false;
        }
        sum += size[i];
    }
    if (sum == 0) {
        return false;
    }
    auto* block = static_cast<std::uint8_t*>(std::malloc(std::size_t(sum)));
    if (!block) {
        return false;
    }
    std::size_t offset = 0;
    for (int i = 1; i <= count; ++i) {
        std::memcpy(block + offset, payload[i], size[i]);
        offset += size[i];
    }
    *data = block;
    *length = std::uint32_t(sum);
    return true;
}

CQB_ModuleHandleHolder* GetAppModuleHandle() {
    static CQB_ModuleHandleHolder* holder = [] {
        auto* h = new CQB_ModuleHandleHolder;
        h->module = dlopen(nullptr, RTLD_LAZY);
        return h;
    }();
    return holder;
}
