// Builds MTC files field by field for the importer's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tarnix::test {

// A 1 x 1 opaque red PNG.
inline const unsigned char kMtcPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92,
    0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Builds MTC files field by field.
class MtcFile {
public:
    explicit MtcFile(int version) : version_(version) {}

    MtcFile& u8(int v) { return raw(std::string(1, static_cast<char>(v))); }
    MtcFile& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    MtcFile& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    MtcFile& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    MtcFile& zeros(std::size_t n) { return raw(std::string(n, '\0')); }
    MtcFile& raw(const std::string& s) {
        bytes_ += s;
        return *this;
    }
    MtcFile& wtext(const std::wstring& text) {
        zeros(3).u8(static_cast<int>(text.size()));
        for (wchar_t c : text) {
            u16(c);
        }
        return *this;
    }

    // The header up to and with the page count.
    MtcFile& header(std::uint32_t pages, const std::vector<std::pair<std::wstring, std::string>>&
                                             embedded = {}) {
        raw("MTC").u8(version_);
        switch (version_) {
            case 3:
                return zeros(40).wtext(L"").zeros(28).zeros(64).zeros(8);
            case 4:
                return zeros(44).wtext(L"").zeros(28).zeros(64).zeros(8).u32(pages);
            default:  // 6
                zeros(112).u32(0).wtext(L"").zeros(28).zeros(64).u32(0);
                u32(static_cast<std::uint32_t>(embedded.size()));
                for (const auto& [name, content] : embedded) {
                    wtext(name).u32(static_cast<std::uint32_t>(content.size())).raw(content);
                }
                return zeros(8).u32(pages);
        }
    }
    MtcFile& page(std::uint32_t layers) {
        if (version_ >= 4) {
            u32(0).wtext(L"Page").u32(0);
        }
        return u32(layers);
    }
    MtcFile& layer(const std::wstring& name, std::uint32_t objects, bool shown = true) {
        return u32(shown ? 1 : 0).u32(0).wtext(name).u32(0).u32(objects);
    }
    // An object: its name, colour, kinds and points; then the texture and dash tails.
    MtcFile& object(const std::wstring& name, std::uint32_t color,
                    const std::vector<int>& kinds, const std::vector<float>& points,
                    bool textured = false, const std::vector<float>& dashes = {},
                    std::uint32_t dash_count = 0) {
        wtext(name).zeros(12).u32(color).u32(0).u32(static_cast<std::uint32_t>(kinds.size()));
        for (int k : kinds) {
            u8(k);
        }
        for (float p : points) {
            f32(p);
        }
        if (version_ >= 4) {
            f32(30).f32(2).u32(0);
            if (textured) {
                wtext(L"tex").u32(0).f32(0.5f).f32(0.25f).u32(sizeof kMtcPng);
                raw(std::string(reinterpret_cast<const char*>(kMtcPng), sizeof kMtcPng));
            } else {
                wtext(L"").zeros(16);
            }
        }
        if (version_ >= 6) {
            zeros(20).u32(dash_count != 0 ? dash_count
                                          : static_cast<std::uint32_t>(dashes.size()));
            for (float d : dashes) {
                f32(d);
            }
        }
        return *this;
    }
    // A closed unit square at (x, y), in inches.
    MtcFile& square(const std::wstring& name, float x, float y) {
        return object(name, 0, {0, 1, 1, 129},
                      {x, y, x + 1, y, x + 1, y + 1, x, y + 1});
    }

    std::string bytes() const { return bytes_; }

private:
    int version_;
    std::string bytes_;
};

}  // namespace tarnix::test
