// The words under which project files store an object's enumerated attributes.
#pragma once

#include <cstdint>

namespace tarnix::document {

enum class AttributeWords {
    kFillType,     // "none", "color", "pattern", "gradient"
    kStrokeType,   // "none", "color", "pen"
    kCutDrawType,  // "cut" .. "none"
    kStyle,        // "normal", "shadow", "blackout", "shadow_blackout", "mixed"
    kShadowType,   // "straight", "rounded", "pointed"
    kRotateType,   // "angle", "skew", "mixed"
    kStrokeCap,    // "b", "r", "s"
    kStrokeJoin,   // "m", "r", "b"
    kClip,         // "n", "p", "m"
};

// The word of a value; null for a value the attribute does not have.
const wchar_t* attribute_word(AttributeWords attribute, std::uint32_t value);
// The value of a word (exact match); false, `value` untouched, for an unknown word or null.
bool attribute_value(AttributeWords attribute, const wchar_t* word, std::uint32_t* value);

}  // namespace tarnix::document
