// Stitch files for the tests, written from the byte layouts.
#include "tests/tools/stitch_fixture.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnix::test::stitches {

namespace {

// The 64 PEC thread colours as the files number them.
const char* const kPecRgb[64] = {
    "000000", "0e1f7c", "0a55a3", "308777", "4b6baf", "ed171f", "d15c00", "913697",
    "e49acb", "915fac", "9dd67d", "e8a900", "feba35", "ffff00", "70bc1f", "ba9800",
    "a8a8a8", "7b6f00", "ffffb3", "4f5556", "000000", "0b3d91", "770176", "293133",
    "2a1301", "f64a8a", "b27624", "fcbbc4", "fe370f", "f0f0f0", "6a1c8a", "a8ddc4",
    "2584bb", "feb343", "fff08d", "d0a660", "d15400", "66ba49", "134a46", "878787",
    "d8cac6", "435607", "fee3c5", "f993bc", "003822", "b2afd4", "686ab0", "efe3b9",
    "f73866", "b54c64", "132b1a", "c70155", "fe9e32", "a8deeb", "00671a", "4e2990",
    "2f7e20", "fdd9de", "ffd911", "095ba6", "f0f970", "e3f35b", "ffc864", "ffc896"};

void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void put_text(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A 12-bit coordinate with its flag nibble (0x10 jump, 0x20 trim).
void put_long(std::vector<std::uint8_t>& out, int v, int flags) {
    if (v < -2048 || v > 2047) {
        throw std::out_of_range("a move beyond 12 bits");
    }
    const int bits = v & 0xFFF;
    out.push_back(static_cast<std::uint8_t>(0x80 | flags | (bits >> 8)));
    out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
}

void put_coordinate(std::vector<std::uint8_t>& out, int v, int flags) {
    if (flags == 0 && v >= -64 && v <= 63) {
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else {
        put_long(out, v, flags);
    }
}

std::vector<std::uint8_t> pec_section(const Script& script) {
    std::vector<std::uint8_t> out;
    put_text(out, "LA:");
    put_text(out, "fixture         ");
    out.resize(48, 0x20);
    const std::size_t count = script.colours.empty() ? 1 : script.colours.size();
    out.push_back(static_cast<std::uint8_t>(count - 1));
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(script.colours.empty() ? 0 : script.colours[i]);
    }
    out.resize(528, 0x20);
    int change = 0;
    for (const Step& step : script.steps) {
        switch (step.move) {
            case Move::kColorChange:
                out.push_back(0xFE);
                out.push_back(0xB0);
                out.push_back(static_cast<std::uint8_t>(change++ % 2 == 0 ? 2 : 1));
                break;
            case Move::kStitch:
                put_coordinate(out, step.dx, 0);
                put_coordinate(out, step.dy, 0);
                break;
            case Move::kJump:
            case Move::kTrim: {
                const int flags = step.move == Move::kJump ? 0x10 : 0x20;
                put_long(out, step.dx, flags);
                put_long(out, step.dy, flags);
                break;
            }
        }
    }
    out.push_back(0xFF);
    out.push_back(0x00);
    return out;
}

}  // namespace

std::vector<std::uint8_t> pec_file(const Script& script) {
    std::vector<std::uint8_t> out;
    put_text(out, "#PEC0001");
    const std::vector<std::uint8_t> section = pec_section(script);
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

std::vector<std::uint8_t> pes_file(const Script& script, const std::string& version) {
    std::vector<std::uint8_t> out;
    put_text(out, "#PES");
    put_text(out, version.substr(0, 4));
    const std::size_t offset_at = out.size();
    put32(out, 0);
    put16(out, 1);
    put16(out, 1);
    put16(out, 1);
    put32(out, 0xFFFF);
    put16(out, 7);
    put_text(out, "CEmbOne");
    for (int i = 0; i < 8; ++i) {
        put16(out, 0);
    }
    // The stitch group's matrix: identity.
    const float matrix[6] = {1, 0, 0, 1, 0, 0};
    for (const float f : matrix) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof f);
        std::memcpy(&bits, &f, sizeof bits);
        put32(out, bits);
    }
    put16(out, 1);
    for (int i = 0; i < 4; ++i) {
        put16(out, 0);
    }
    put32(out, 0);
    put32(out, 0);
    put16(out, 0);
    put32(out, 0xFFFF);
    put16(out, 7);
    put_text(out, "CSewSeg");
    const std::uint32_t pec_offset = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) {
        out[offset_at + i] = static_cast<std::uint8_t>((pec_offset >> (8 * i)) & 0xFF);
    }
    const std::vector<std::uint8_t> section = pec_section(script);
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

std::string encoded_list(const Script& script) {
    std::ostringstream out;
    int x = 0;
    int y = 0;
    bool open = false;
    std::size_t block = 0;
    for (const Step& step : script.steps) {
        if (step.move == Move::kColorChange) {
            if (open) {
                out << "C\n";
                open = false;
            }
            continue;
        }
        if (!open) {
            const std::uint8_t index = block < script.colours.size() ? script.colours[block] : 0;
            const unsigned long rgb =
                std::stoul(index < 64 ? kPecRgb[index] : "000000", nullptr, 16);
            out << "block " << ((rgb >> 16) & 0xFF) << ' ' << ((rgb >> 8) & 0xFF) << ' '
                << (rgb & 0xFF) << '\n';
            open = true;
            ++block;
        }
        const char kind = step.move == Move::kStitch ? 'S' : step.move == Move::kJump ? 'J' : 'T';
        out << kind << ' ' << x << ' ' << y << ' ' << x + step.dx << ' ' << y + step.dy << '\n';
        x += step.dx;
        y += step.dy;
    }
    if (open) {
        out << "E\n";
    }
    return out.str();
}

bool write_stitch_fixture(const std::string& path, const std::vector<std::uint8_t>& bytes,
                          const Script& script) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream list(path + ".txt", std::ios::binary);
    list << encoded_list(script);
    return static_cast<bool>(file) && static_cast<bool>(list);
}

Script flower_script() {
    Script script;
    script.colours = {5, 14, 13};
    // Each petal: a jump out from the centre, a ring of stitches around a point, a trim back.
    const double kPi = 3.14159265358979323846;
    for (int petal = 0; petal < 3; ++petal) {
        if (petal > 0) {
            script.steps.push_back({Move::kColorChange});
        }
        const double angle = petal * 2 * kPi / 3;
        const int cx = static_cast<int>(std::lround(300 * std::cos(angle)));
        const int cy = static_cast<int>(std::lround(300 * std::sin(angle)));
        int x = 0;
        int y = 0;
        const int start_x = cx + 150;
        script.steps.push_back({Move::kJump, start_x - x, cy - y});
        x = start_x;
        y = cy;
        for (int i = 1; i <= 90; ++i) {
            const double a = i * 2 * kPi / 90;
            const int nx = cx + static_cast<int>(std::lround(150 * std::cos(a)));
            const int ny = cy + static_cast<int>(std::lround(150 * std::sin(a)));
            script.steps.push_back({Move::kStitch, nx - x, ny - y});
            x = nx;
            y = ny;
        }
        script.steps.push_back({Move::kTrim, -x, -y});
    }
    return script;
}

Script letters_script() {
    Script script;
    script.colours = {42, 26, 48};
    script.rgb = {0x00A000, 0xA000A0, 0xFF8000};
    // Each letter: strokes between points, the first reached by a jump.
    const std::vector<std::vector<std::pair<int, int>>> letters[] = {
        {{{0, 400}, {240, 400}}, {{120, 400}, {120, 0}}},
        {{{320, 400}, {440, 0}, {560, 400}}},
        {{{640, 400}, {640, 0}, {840, 0}}},
    };
    int x = 0;
    int y = 0;
    for (std::size_t letter = 0; letter < 3; ++letter) {
        if (letter > 0) {
            script.steps.push_back({Move::kColorChange});
        }
        for (const auto& stroke : letters[letter]) {
            script.steps.push_back({Move::kJump, stroke[0].first - x, stroke[0].second - y});
            x = stroke[0].first;
            y = stroke[0].second;
            for (std::size_t k = 1; k < stroke.size(); ++k) {
                const int tx = stroke[k].first;
                const int ty = stroke[k].second;
                const int steps = static_cast<int>(std::ceil(std::hypot(tx - x, ty - y) / 25.0));
                const int from_x = x;
                const int from_y = y;
                for (int i = 1; i <= steps; ++i) {
                    const int nx = from_x + (tx - from_x) * i / steps;
                    const int ny = from_y + (ty - from_y) * i / steps;
                    script.steps.push_back({Move::kStitch, nx - x, ny - y});
                    x = nx;
                    y = ny;
                }
            }
        }
    }
    return script;
}

}  // namespace tarnix::test::stitches
