// Machine stitch files for the tests, written from the byte layouts: the script's moves split
// into the entries each format can hold, and the records its reader makes of them.
#include <algorithm>
#include <cstdio>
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

// The Janome chart's colours, 0xRRGGBB, thread number n at n - 1.
constexpr std::uint32_t kJanomeChartRgb[78] = {
    0x000000, 0xF0F0F0, 0xFFCC00, 0xE6651E, 0xC4E39D, 0x237336, 0x071650, 0x4CB58F, 0xF669A0,
    0xFF4720, 0xE2A188, 0x595B61, 0xE4C35D, 0x6231BD, 0x2F5933, 0xFAB381, 0xF999B7, 0xF09C96,
    0xA39166, 0x970533, 0xAC9CC7, 0x65C2C8, 0xE5E5E5, 0xA0B8CC, 0x98D6BD, 0x0B2F84, 0x98F3FE,
    0xB2E1E3, 0xFF0927, 0x14329C, 0xA80043, 0xFF6600, 0x006048, 0xB59474, 0xFDF5B5, 0xF5DB8B,
    0xC79732, 0x889B9B, 0xAB5A96, 0xFFBDE3, 0xC3007E, 0xFF0000, 0xEE71AF, 0x608541, 0x609418,
    0xC6EECB, 0x5BD2B5, 0xFFFF17, 0x04917B, 0x5C2625, 0xFFFFDC, 0xFF5A27, 0xA76C3D, 0x9C6445,
    0xB45A30, 0x481A05, 0x0C8918, 0x70A9E2, 0x1D5478, 0x165FA7, 0x7FC21C, 0x06480D, 0x843154,
    0xFD33A3, 0xFFBBBB, 0xF7F297, 0x00B552, 0xFCF121, 0xE6965A, 0xD7BDA4, 0xFF9D00, 0xFFBA5E,
    0x0257B5, 0x6E3937, 0x540571, 0xCC9900, 0xD0BAB0, 0xE3BE81};

// The DST bits of one record byte, from 0x01: the move each adds.
struct DstDigit {
    int dx, dy;
};
constexpr DstDigit kDstDigits[3][8] = {
    {{1, 0}, {-1, 0}, {9, 0}, {-9, 0}, {0, -9}, {0, 9}, {0, -1}, {0, 1}},
    {{3, 0}, {-3, 0}, {27, 0}, {-27, 0}, {0, -27}, {0, 27}, {0, -3}, {0, 3}},
    {{0, 0}, {0, 0}, {81, 0}, {-81, 0}, {0, -81}, {0, 81}, {0, 0}, {0, 0}}};

// One entry of a machine file: its kind and a move within the format's reach.
struct MachineEntry {
    Move move;
    int dx;
    int dy;
};

// How far one entry of the format moves: stitches, and jumps and trims.
struct Reach {
    int stitch;
    int jump;
};

Reach reach_of(Format format) {
    switch (format) {
        case Format::kDst:
            return {121, 121};
        case Format::kXxx:
            // 0x7D to 0x7F start commands; jumps are long ones of 16 bits.
            return {124, 32767};
        case Format::kSew:
            // A move of 127 is dropped by the reader.
            return {126, 126};
        default:
            return {127, 127};
    }
}

// Moves beyond the format's reach become several entries of the same kind; a colour change
// is one entry of its own. Trims are jumps where the format has no trim.
std::vector<MachineEntry> machine_entries(const Script& script, Format format) {
    const Reach limits = reach_of(format);
    const bool has_trim = format == Format::kHus || format == Format::kVip;
    std::vector<MachineEntry> out;
    for (const Step& step : script.steps) {
        if (step.move == Move::kColorChange) {
            // XXX changes colour without a move.
            const int reach = format == Format::kXxx ? 0 : limits.stitch;
            if (std::abs(step.dx) > reach || std::abs(step.dy) > reach) {
                throw std::out_of_range("a colour change beyond the format's reach");
            }
            out.push_back({step.move, step.dx, step.dy});
            continue;
        }
        const Move move = step.move == Move::kTrim && !has_trim ? Move::kJump : step.move;
        const int reach = move == Move::kStitch ? limits.stitch : limits.jump;
        int dx = step.dx;
        int dy = step.dy;
        do {
            const int sx = std::clamp(dx, -reach, reach);
            const int sy = std::clamp(dy, -reach, reach);
            // An EXP jump whose dy byte is 2 reads as a stitch: such a jump goes in two.
            if (format == Format::kExp && move == Move::kJump && sy == 2) {
                out.push_back({move, sx, 1});
                out.push_back({move, 0, 1});
            } else {
                out.push_back({move, sx, sy});
            }
            dx -= sx;
            dy -= sy;
        } while (dx != 0 || dy != 0);
    }
    return out;
}

std::uint32_t block_rgb(const Script& script, Format format, std::size_t n) {
    const auto janome = [](std::uint32_t t) {
        return t >= 1 && t <= 78 ? kJanomeChartRgb[t - 1] : 0;
    };
    switch (format) {
        case Format::kDst:
        case Format::kXxx:
            return n < script.rgb.size() ? script.rgb[n] : 0;
        case Format::kExp:
            return 0;
        case Format::kJef:
            return n < script.colours.size() ? janome(script.colours[n] % 79) : 0;
        case Format::kSew:
            return n < script.colours.size() ? janome(script.colours[n]) : 0;
        case Format::kHus:
            return n < script.colours.size() && script.colours[n] < 29
                       ? kHusChartRgb[script.colours[n]]
                       : 0;
        case Format::kVip:
            return n < script.rgb.size() && n < formats::embroidery::kVipKeyColours ? script.rgb[n]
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
    const std::vector<MachineEntry> entries = machine_entries(script, format);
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

void put_pair(std::vector<std::uint8_t>& out, int a, int b) {
    out.push_back(static_cast<std::uint8_t>(a));
    out.push_back(static_cast<std::uint8_t>(b));
}

// A DST move in balanced threes: each of 1, 3, 9, 27 and 81 once up, once down or not at all.
void put_dst_record(std::vector<std::uint8_t>& out, int dx, int dy, std::uint8_t flags) {
    std::uint8_t b[3] = {0, 0, static_cast<std::uint8_t>(0x03 | flags)};
    const int weights[5] = {1, 3, 9, 27, 81};
    for (int axis = 0; axis < 2; ++axis) {
        int v = axis == 0 ? dx : dy;
        for (int w = 4; w >= 0; --w) {
            const int rest = (weights[w] - 1) / 2;
            const int digit = v > rest ? 1 : v < -rest ? -1 : 0;
            v -= digit * weights[w];
            if (digit == 0) {
                continue;
            }
            for (int byte = 0; byte < 3; ++byte) {
                for (int bit = 0; bit < 8; ++bit) {
                    const DstDigit& d = kDstDigits[byte][bit];
                    const int moves = axis == 0 ? d.dx : d.dy;
                    const int other = axis == 0 ? d.dy : d.dx;
                    if (other == 0 && moves == digit * weights[w]) {
                        b[byte] |= static_cast<std::uint8_t>(1u << bit);
                    }
                }
            }
        }
        if (v != 0) {
            throw std::out_of_range("a DST move beyond 121");
        }
    }
    out.insert(out.end(), b, b + 3);
}

std::vector<std::uint8_t> dst_file(const Script& script) {
    std::string header = "LA:fixture\r";
    for (const std::uint32_t rgb : script.rgb) {
        // The field's number has red in its low byte.
        char field[16];
        std::snprintf(field, sizeof field, "TC:%02X%02X%02X\r", rgb & 0xFF, (rgb >> 8) & 0xFF,
                      (rgb >> 16) & 0xFF);
        header += field;
    }
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.resize(512, 0x20);
    for (const MachineEntry& e : machine_entries(script, Format::kDst)) {
        const std::uint8_t flags = e.move == Move::kColorChange ? 0x40
                                   : e.move == Move::kStitch    ? 0x00
                                                                : 0x80;
        put_dst_record(out, e.dx, e.dy, flags);
    }
    out.insert(out.end(), {0x00, 0x00, 0xF3});
    return out;
}

std::vector<std::uint8_t> exp_file(const Script& script) {
    std::vector<std::uint8_t> out;
    for (const MachineEntry& e : machine_entries(script, Format::kExp)) {
        if (e.move == Move::kStitch) {
            put_pair(out, e.dx, e.dy);
            continue;
        }
        put_pair(out, 0x80, e.move == Move::kColorChange ? 0x01 : 0x04);
        put_pair(out, e.dx, e.dy);
    }
    return out;
}

std::vector<std::uint8_t> xxx_file(const Script& script) {
    std::vector<std::uint8_t> out(0x100, 0);
    put_le(out, 0x27, static_cast<std::uint32_t>(script.rgb.size()), 2);
    for (const MachineEntry& e : machine_entries(script, Format::kXxx)) {
        if (e.move == Move::kStitch) {
            put_pair(out, e.dx, e.dy);
        } else if (e.move == Move::kColorChange) {
            // A command's two bytes of move, unused.
            put_pair(out, 0x7F, 0x08);
            put_pair(out, 0, 0);
        } else {
            out.push_back(0x7D);
            put_pair(out, e.dx & 0xFF, (e.dx >> 8) & 0xFF);
            put_pair(out, e.dy & 0xFF, (e.dy >> 8) & 0xFF);
        }
    }
    put_le(out, 0xFC, static_cast<std::uint32_t>(out.size()), 4);
    out.resize(out.size() + 6, 0);
    for (const std::uint32_t rgb : script.rgb) {
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb));
    }
    return out;
}

// JEF and SEW entries: a move, or 0x80 and a code followed by a move.
void put_janome_entries(std::vector<std::uint8_t>& out, const Script& script, Format format) {
    for (const MachineEntry& e : machine_entries(script, format)) {
        if (e.move != Move::kStitch) {
            put_pair(out, 0x80, e.move == Move::kColorChange ? 0x01 : 0x02);
        }
        put_pair(out, e.dx, e.dy);
    }
    put_pair(out, 0x80, 0x10);
}

std::vector<std::uint8_t> jef_file(const Script& script) {
    const std::size_t colours = script.colours.size();
    std::vector<std::uint8_t> out(116 + 4 * colours, 0);
    put_le(out, 0, static_cast<std::uint32_t>(out.size()), 4);
    put_le(out, 24, static_cast<std::uint32_t>(colours), 4);
    put_le(out, 28, static_cast<std::uint32_t>(machine_entries(script, Format::kJef).size()), 4);
    for (std::size_t i = 0; i < colours; ++i) {
        put_le(out, 116 + 4 * i, script.colours[i], 4);
    }
    put_janome_entries(out, script, Format::kJef);
    // The reader drops an entry that reaches the last byte.
    put_pair(out, 0, 0);
    return out;
}

std::vector<std::uint8_t> sew_file(const Script& script) {
    std::vector<std::uint8_t> out(0x1D78, 0);
    put_le(out, 0, static_cast<std::uint32_t>(script.colours.size()), 2);
    for (std::size_t i = 0; i < script.colours.size(); ++i) {
        put_le(out, 2 + 2 * i, script.colours[i], 2);
    }
    put_janome_entries(out, script, Format::kSew);
    return out;
}

}  // namespace

std::vector<std::uint8_t> machine_file(const Script& script, Format format) {
    switch (format) {
        case Format::kDst:
            return dst_file(script);
        case Format::kExp:
            return exp_file(script);
        case Format::kXxx:
            return xxx_file(script);
        case Format::kJef:
            return jef_file(script);
        case Format::kSew:
            return sew_file(script);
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
        out << "block " << ((rgb >> 16) & 0xFF) << ' ' << ((rgb >> 8) & 0xFF) << ' ' << (rgb & 0xFF)
            << '\n';
        open = true;
    };
    const auto record = [&](char kind, const MachineEntry& e) {
        out << kind << ' ' << x << ' ' << y << ' ' << x + e.dx << ' ' << y + e.dy << '\n';
        x += e.dx;
        y += e.dy;
    };
    // SEW: the entry after a jump is a jump too.
    bool jump_next = false;
    for (const MachineEntry& e : machine_entries(script, format)) {
        const bool after_jump = jump_next;
        jump_next = format == Format::kSew && e.move == Move::kJump;
        if (e.move == Move::kColorChange) {
            if (open) {
                out << "C 0 0 0 0\n";
            }
            open_block();
            record('C', e);
            continue;
        }
        // An EXP jump closes its block and opens the next.
        if (format == Format::kExp && e.move == Move::kJump) {
            if (open) {
                out << "J 0 0 0 0\n";
            }
            open_block();
            record('J', e);
            continue;
        }
        if (!open) {
            open_block();
        }
        const char kind = e.move == Move::kStitch ? (after_jump ? 'J' : 'S')
                          : e.move == Move::kJump ? 'J'
                                                  : 'M';
        record(kind, e);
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
