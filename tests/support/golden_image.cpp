// Golden-image comparison of cairo surfaces.
#include "tests/support/golden_image.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tarnix::test {

namespace {

bool updating() {
    const char* value = std::getenv("TARNIX_UPDATE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

// A 32-bit copy, so RGB24 and ARGB32 surfaces compare channel by channel.
cairo_surface_t* to_argb(cairo_surface_t* source) {
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t value;
    std::memcpy(&value, row + 4 * x, 4);
    return value;
}

int channel_difference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        largest = std::max(largest, std::abs(d));
    }
    return largest;
}

std::string output_path(const std::string& golden, const char* suffix) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "golden";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / (std::filesystem::path(golden).stem().string() + suffix)).string();
}

bool write_png(cairo_surface_t* surface, const std::string& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// With updates asked the golden takes the actual image; otherwise the actual image is written to
// the output folder and the failure names it.
::testing::AssertionResult fail_or_update(cairo_surface_t* actual, const std::string& path,
                                          const std::string& problem) {
    if (updating()) {
        return write_png(actual, path)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "cannot write the golden " << path;
    }
    const std::string written = output_path(path, ".actual.png");
    write_png(actual, written);
    return ::testing::AssertionFailure()
           << path << ": " << problem << "; the actual image is " << written;
}

}  // namespace

std::string golden_path(const std::string& name) {
    const char* data = std::getenv("TARNIX_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/golden/" + name;
}

::testing::AssertionResult MatchesGolden(cairo_surface_t* actual, const std::string& path,
                                         GoldenTolerance tolerance) {
    if (!actual || cairo_surface_get_type(actual) != CAIRO_SURFACE_TYPE_IMAGE) {
        return ::testing::AssertionFailure() << "no image surface to compare with " << path;
    }
    cairo_surface_flush(actual);
    cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(golden);
        return fail_or_update(actual, path, "missing golden (TARNIX_UPDATE_GOLDEN=1 writes it)");
    }
    cairo_surface_t* a = to_argb(actual);
    cairo_surface_t* g = to_argb(golden);
    cairo_surface_destroy(golden);
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    std::string problem;
    if (width != cairo_image_surface_get_width(g) || height != cairo_image_surface_get_height(g)) {
        problem = "size " + std::to_string(width) + " x " + std::to_string(height) +
                  " differs from the golden's " + std::to_string(cairo_image_surface_get_width(g)) +
                  " x " + std::to_string(cairo_image_surface_get_height(g));
    } else {
        cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        unsigned char* diff_data = cairo_image_surface_get_data(diff);
        const int diff_stride = cairo_image_surface_get_stride(diff);
        long differing = 0;
        int largest = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int d = channel_difference(pixel(a, x, y), pixel(g, x, y));
                largest = std::max(largest, d);
                const bool off = d > tolerance.channel;
                differing += off ? 1 : 0;
                // Differing pixels red, equal ones a faint grey of the actual's brightness.
                const std::uint32_t grey = (pixel(a, x, y) >> 8 & 0xFF) / 4 + 160;
                const std::uint32_t value =
                    off ? 0xFFFF0000u : (0xFF000000u | grey << 16 | grey << 8 | grey);
                std::memcpy(diff_data + y * diff_stride + 4 * x, &value, 4);
            }
        }
        cairo_surface_mark_dirty(diff);
        const double allowed = tolerance.pixel_fraction * width * height;
        if (static_cast<double>(differing) > allowed) {
            problem = std::to_string(differing) + " pixels differ by more than " +
                      std::to_string(tolerance.channel) + " (largest " + std::to_string(largest) +
                      "), " + std::to_string(static_cast<long>(allowed)) + " allowed";
            if (!updating()) {
                const std::string diff_path = output_path(path, ".diff.png");
                write_png(diff, diff_path);
                problem += "; difference image " + diff_path;
            }
        }
        cairo_surface_destroy(diff);
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(g);
    if (problem.empty()) {
        return ::testing::AssertionSuccess();
    }
    return fail_or_update(actual, path, problem);
}

}  // namespace tarnix::test
