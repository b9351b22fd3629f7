// Fuzz target: a whole PostScript run over the bytes as a memory stream, the prescan on or off
// by the first byte, with small bounds and a client that checks every callback it receives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/draw/image.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"
#include "formats/postscript/records.h"

namespace {

void ps_interpreter_check_path(CQB_PostscriptVM_Path* path, void*) {
    if (path == nullptr) {
        std::abort();
    }
    for (const auto& sub_path : path->SubPaths) {
        // Control points come in pairs, each pair followed by a point on the path.
        int controls = 0;
        for (const auto& point : sub_path->Points) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
                std::abort();
            }
            if (point.Control != 0) {
                if (++controls > 2) {
                    std::abort();
                }
            } else {
                if (controls == 1) {
                    std::abort();
                }
                controls = 0;
            }
        }
        if (controls != 0) {
            std::abort();
        }
    }
}

void ps_interpreter_check_color(double r, double g, double b, void*) {
    for (double value : {r, g, b}) {
        if (!(value >= 0 && value <= 1)) {
            std::abort();
        }
    }
}

// The record is the client's; it holds nothing of the run once handed on.
void ps_interpreter_check_gradient(CQB_PostscriptParser_Gradient* gradient, void*) {
    if (gradient == nullptr || gradient->ColorState != nullptr) {
        std::abort();
    }
    for (const auto& stop : gradient->Stops) {
        if (stop == nullptr || !(stop->Color.red >= 0 && stop->Color.red <= 1)) {
            std::abort();
        }
    }
    delete gradient;
}

void ps_interpreter_check_image(CQB_PostscriptParser_Image* image, void*) {
    if (image == nullptr || image->Raster == nullptr) {
        std::abort();
    }
    const CQB_Image& raster = *image->Raster;
    if (raster.pixels == nullptr || raster.bits_per_pixel != 24 ||
        std::uint64_t{raster.width} * raster.height * 3 != raster.byte_size) {
        std::abort();
    }
    delete image->Raster;
    image->Raster = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) {
        return 0;
    }
    const int flags = data[0] & 1;
    std::vector<uint8_t> bytes(data + 1, data + size);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) {
        return 0;
    }
    {
        CQB_PostscriptVM_Interpreter context;
        context.Limits.operations = 100'000;
        context.Limits.memory_bytes = 16u << 20;
        context.Limits.time_ms = 1'000;
        // A clock of the test's own: each reading one millisecond later.
        std::uint64_t now = 0;
        context.Limits.clock_ms = [&now] { return ++now; };
        context.SetColor = ps_interpreter_check_color;
        context.FillPath = ps_interpreter_check_path;
        context.EoFillPath = ps_interpreter_check_path;
        context.StrokePath = ps_interpreter_check_path;
        context.ClipPath = ps_interpreter_check_path;
        context.EoClipPath = ps_interpreter_check_path;
        context.SetGradient = ps_interpreter_check_gradient;
        context.PaintGradient = ps_interpreter_check_gradient;
        context.Image = ps_interpreter_check_image;
        const bool result = context.Run(file, flags);
        if (result && context.Status == CQB_PostscriptVM_Status::Limit) {
            std::abort();
        }
        if (context.Running != 0 || context.Scanner != nullptr) {
            std::abort();
        }
        context.Destroy();
        if (context.LiveObjects() != 0 || context.MemoryUsed() != 0) {
            std::abort();
        }
    }
    std::fclose(file);
    return 0;
}
