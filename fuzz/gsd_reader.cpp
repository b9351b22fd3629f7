// Fuzz target: GSD bytes walked by the GSD reader with a callback table that counts what it is
// told (the counts stay within the reader's bounds and every picture is whole), then imported:
// a failed import answers null with a reason, and no coordinate of a result is NaN or infinite.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/streams/bit_reader.h"
#include "formats/foreign/gsd/gsd_importer.h"
#include "formats/foreign/gsd/gsd_reader.h"
#include "fuzz/fuzz_assets.h"

namespace {

struct Counts {
    std::int64_t calls = 0;
    std::int64_t points = 0;
};

Counts& counts(void* user) {
    return *static_cast<Counts*>(user);
}

void check_point(void* user, double x, double y) {
    // Coordinates come from numbers within the reader's range: a point far out means a bound
    // was missed.
    if (!(x > -1e7 && x < 1e7 && y > -1e7 && y < 1e7)) {
        __builtin_trap();
    }
    ++counts(user).points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (64u << 20)) {
        return 0;
    }
    Counts seen;
    CQB_FileGraphtecGsd_Callbacks c;
    c.user = &seen;
    c.NewShape = [](void* u) { ++counts(u).calls; };
    c.EndSubPath = [](void* u) { ++counts(u).calls; };
    c.ClosePath = [](void* u) { ++counts(u).calls; };
    c.SetFillColor = [](void* u, std::uint32_t) { ++counts(u).calls; };
    c.SetStrokeColor = [](void* u, std::uint32_t) { ++counts(u).calls; };
    c.MoveTo = [](void* u, double x, double y) { check_point(u, x, y); };
    c.LineTo = [](void* u, double x, double y) { check_point(u, x, y); };
    c.CurveTo = [](void* u, double x1, double y1, double x2, double y2, double x3, double y3) {
        check_point(u, x1, y1);
        check_point(u, x2, y2);
        check_point(u, x3, y3);
    };
    c.AddEllipse = [](void* u, double cx, double cy, double, double) { check_point(u, cx, cy); };
    c.AddArc = [](void* u, double cx, double cy, double, double, double, double, double) {
        check_point(u, cx, cy);
    };
    c.AddText = [](void* u, const CQB_FileGraphtecGsd_Text& text) {
        if (text.text.size() > 255 || text.font_name.size() > 255) {
            __builtin_trap();
        }
        ++counts(u).calls;
    };
    c.AddImage = [](void* u, const CQB_FileGraphtecGsd_Image& image) {
        const CQB_Image* r = image.raster.get();
        if (r == nullptr || r->byte_size != std::uint64_t(r->width) * r->height *
                                                (r->bits_per_pixel / 8)) {
            __builtin_trap();
        }
        ++counts(u).calls;
    };
    CQB_BitReaderLittleEndian reader;
    reader.OpenMemory(const_cast<std::uint8_t*>(data), static_cast<std::uint32_t>(size),
                      CQB_BitReader::kBorrowed);
    CQB_FileGraphtecGsd gsd;
    gsd.Read(reader, c);
    if (seen.points > CQB_FileGraphtecGsd_Page::kMaxReportedPoints ||
        seen.calls > 4 * CQB_FileGraphtecGsd::kMaxRecords) {
        __builtin_trap();
    }

    tarnix::fuzz::use_private_assets("gsd_import_fuzz");
    CQB_VemoObjectImporterGsd importer;
    const auto result = importer.ImportBytes(
        std::string_view(reinterpret_cast<const char*>(data), size), CQB_FilePath(L"fuzz.gsd"));
    if (result == nullptr ? importer.GetFailureText().empty() : !result->HasFiniteNodes()) {
        __builtin_trap();
    }
    return 0;
}
