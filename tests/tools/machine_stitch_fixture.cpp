// Machine stitch files for the tests, written from the byte layouts: the script's moves split
// into the entries each format can hold, and the records its reader makes of them.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "formats/foreign/embroidery/vip_key.h"
#include "tests/tools/hus_compress.h"
#include "tests/tools/stitch_fixture.h"

namespace tarnix::test::stitches {

namespace {

// The HUS chart's colours, 0xRRGGBB, by thread number.
constexpr std::uint32_t kHusChartRgb[29] = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x7F7F7F, 0x339AFF,
    0x33CC66, 0xFF7F00, 0xFFA0B4, 0x994B00, 0xFFFFFF, 0x00007F, 0x007F00, 0x7F0000,
    0xFF7F7F, 0x7F007F, 0xFF7FFF, 0xC8C800, 0xFFFF99, 0x3C3C3C, 0xC0C0C0, 0xE83F00,
    0xFFA541, 0xFF667A, 0xFFCCCC, 0x732800, 0xAF5A0A};

// One entry of a machine file: its kind and a move within the format's reach.
struct MachineEntry {
    Move move;
    int dx;
    int dy;
};

// Moves longer than `reach` in x or y become several entries of the same kind; a colour change
// is one entry of its own.
std::vector<MachineEntry> machine_entries(const Script& script, int reach) {
    std::vector<MachineEntry> out;
    for (const Step& step : script.steps) {
        if (step.move == Move::kColorChange) {
            if (std::abs(step.dx) > reach || std::abs(step.dy) > reach) {
                throw std::out_of_range("a colour change beyond the format's reach");
            }
            out.push_back({step.move, step.dx, step.dy});
            continue;
        }
        int dx = step.dx;
        int dy = step.dy;
        do {
            const int sx = std::clamp(dx, -reach, reach);
            const int sy = std::clamp(dy, -reach, reach);
            out.push_back({step.move, sx, sy});
            dx -= sx;
            dy -= sy;
        } while (dx != 0 || dy != 0);
    }
    return out;
}

std::uint32_t block_rgb(const Script& script, Format format, std::size_t n) {
    switch (format) {
        case Format::kHus:
            return n < script.colours.size() && script.colours[n] < 29
                       ? kHusChartRgb[script.colours[n]]
                       : 0;
        case Format::kVip:
            return n < script.rgb.size() && n < formats::embroidery::kVipKeyColours
                       ? script.rgb[n]
                       : 0;
    }
    return 0;
}

void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// HUS and VIP: the header, the colours, then the three compressed streams.
std::vector<std::uint8_t> stream_file(const Script& script, Format format) {
    const std::vector<MachineEntry> entries = machine_entries(script, 127);
    std::vector<std::uint8_t> attributes, xs, ys;
    for (const MachineEntry& e : entries) {
        const std::uint8_t attribute = e.move == Move::kStitch        ? 0x80
                                       : e.move == Move::kJump        ? 0x81
                                       : e.move == Move::kColorChange ? 0x84
                                                                      : 0x90;
        attributes.push_back(attribute);
        xs.push_back(static_cast<std::uint8_t>(e.dx));
        ys.push_back(static_cast<std::uint8_t>(e.dy));
    }
    const bool vip = format == Format::kVip;
    const std::size_t colours = vip ? script.rgb.size() : script.colours.size();
    std::vector<std::uint8_t> out(vip ? 46 + 4 * colours : 42 + 2 * colours, 0);
    put_le(out, 4, static_cast<std::uint32_t>(entries.size()), 4);
    put_le(out, 8, static_cast<std::uint32_t>(colours), 4);
    if (vip) {
        // Each byte XOR the key byte XOR the scrambled byte before it.
        const auto& key = formats::embroidery::kVipColourKey;
        std::uint8_t previous = 0;
        for (std::size_t k = 0; k < 4 * colours; ++k) {
            const std::uint32_t rgb = script.rgb[k / 4];
            const std::uint8_t plain =
                k % 4 == 3 ? 0 : static_cast<std::uint8_t>(rgb >> (16 - 8 * (k % 4)));
            const std::uint8_t raw =
                static_cast<std::uint8_t>(plain ^ (k < key.size() ? key[k] : 0) ^ previous);
            out[46 + k] = raw;
            previous = raw;
        }
    } else {
        for (std::size_t i = 0; i < colours; ++i) {
            put_le(out, 42 + 2 * i, script.colours[i], 2);
        }
    }
    const std::vector<std::uint8_t>* streams[3] = {&attributes, &xs, &ys};
    for (int s = 0; s < 3; ++s) {
        put_le(out, 20 + 4 * s, static_cast<std::uint32_t>(out.size()), 4);
        const std::vector<std::uint8_t> packed = hus::compress(*streams[s]);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> machine_file(const Script& script, Format format) {
    switch (format) {
        case Format::kHus:
        case Format::kVip:
            return stream_file(script, format);
    }
    return {};
}

std::string machine_list(const Script& script, Format format) {
    std::ostringstream out;
    int x = 0;
    int y = 0;
    bool open = false;
    std::size_t blocks = 0;
    const auto open_block = [&] {
        const std::uint32_t rgb = block_rgb(script, format, blocks++);
        out << "block " << ((rgb >> 16) & 0xFF) << ' ' << ((rgb >> 8) & 0xFF) << ' '
            << (rgb & 0xFF) << '\n';
        open = true;
    };
    const auto record = [&](char kind, const MachineEntry& e) {
        out << kind << ' ' << x << ' ' << y << ' ' << x + e.dx << ' ' << y + e.dy << '\n';
        x += e.dx;
        y += e.dy;
    };
    for (const MachineEntry& e : machine_entries(script, 127)) {
        if (e.move == Move::kColorChange) {
            if (open) {
                out << "C 0 0 0 0\n";
            }
            open_block();
            record('C', e);
            continue;
        }
        if (!open) {
            open_block();
        }
        record(e.move == Move::kStitch ? 'S' : e.move == Move::kJump ? 'J' : 'M', e);
    }
    return out.str();
}

bool write_machine_fixture(const std::string& path, const Script& script, Format format) {
    std::ofstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes = machine_file(script, format);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream list(path + ".txt", std::ios::binary);
    list << machine_list(script, format);
    return static_cast<bool>(file) && static_cast<bool>(list);
}

}  // namespace tarnix::test::stitches
