// Dialog templates and accelerator tables as stored in resource packs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix::res {

struct DialogItem {
    std::wstring class_name;  // "BUTTON", "STATIC", "EDIT" or a registered class
    std::wstring text;
    std::int32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    // In dialog units, relative to the dialog's client area.
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::wstring caption;
    std::wstring class_name;  // empty: the dialog class
    std::wstring font_face;   // empty: the system dialog font
    std::uint16_t font_points = 0;
    std::vector<DialogItem> items;
};

struct Accelerator {
    std::uint8_t flags = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
    std::uint16_t key = 0;
    std::uint16_t command = 0;
    bool operator==(const Accelerator&) const = default;
};

constexpr std::size_t kMaxDialogItems = 1024;
constexpr std::size_t kMaxResourceText = 4096;
constexpr std::size_t kMaxAccelerators = 4096;

std::vector<std::uint8_t> encode_dialog(const DialogTemplate& dialog);
// Answers false with a message for malformed data; out is left unchanged then.
bool decode_dialog(std::span<const std::uint8_t> data, DialogTemplate* out, std::string* error);

std::vector<std::uint8_t> encode_accelerators(const std::vector<Accelerator>& table);
bool decode_accelerators(std::span<const std::uint8_t> data, std::vector<Accelerator>* out,
                         std::string* error);

// Lone surrogates and values above U+10FFFF become U+FFFD, so every text converts.
std::string to_utf8(std::wstring_view text);
// Answers false for invalid UTF-8.
bool from_utf8(std::string_view text, std::wstring* out);
// The same as a value: empty for null or invalid UTF-8.
std::wstring wide_from_utf8(const char* text);

}  // namespace tarnix::res
