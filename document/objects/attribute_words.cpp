// Word tables of the enumerated object attributes.
#include "document/objects/attribute_words.h"

#include <cwchar>
#include <span>

namespace tarnix::document {
namespace {

constexpr const wchar_t* kFillTypes[] = {L"none", L"color", L"pattern", L"gradient"};
constexpr const wchar_t* kStrokeTypes[] = {L"none", L"color", L"pen"};
constexpr const wchar_t* kCutDrawTypes[] = {
    L"cut",          L"draw",           L"score",
    L"printcut_cut", L"printcut_print", L"colorlayerkey_cut",
    L"flexcut",      L"flexcutgcc",     L"creasing",
    L"none"};
constexpr const wchar_t* kStyles[] = {L"normal", L"shadow", L"blackout", L"shadow_blackout",
                                      L"mixed"};
constexpr const wchar_t* kShadowTypes[] = {L"straight", L"rounded", L"pointed"};
constexpr const wchar_t* kRotateTypes[] = {L"angle", L"skew", L"mixed"};
constexpr const wchar_t* kStrokeCaps[] = {L"b", L"r", L"s"};
constexpr const wchar_t* kStrokeJoins[] = {L"m", L"r", L"b"};
constexpr const wchar_t* kClips[] = {L"n", L"p", L"m"};

std::span<const wchar_t* const> words_of(AttributeWords attribute) {
    switch (attribute) {
        case AttributeWords::kFillType:
            return kFillTypes;
        case AttributeWords::kStrokeType:
            return kStrokeTypes;
        case AttributeWords::kCutDrawType:
            return kCutDrawTypes;
        case AttributeWords::kStyle:
            return kStyles;
        case AttributeWords::kShadowType:
            return kShadowTypes;
        case AttributeWords::kRotateType:
            return kRotateTypes;
        case AttributeWords::kStrokeCap:
            return kStrokeCaps;
        case AttributeWords::kStrokeJoin:
            return kStrokeJoins;
        case AttributeWords::kClip:
            return kClips;
    }
    return {};
}

}  // namespace

const wchar_t* attribute_word(AttributeWords attribute, std::uint32_t value) {
    const auto words = words_of(attribute);
    return value < words.size() ? words[value] : nullptr;
}

bool attribute_value(AttributeWords attribute, const wchar_t* word, std::uint32_t* value) {
    if (word == nullptr) {
        return false;
    }
    const auto words = words_of(attribute);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (std::wcscmp(words[i], word) == 0) {
            *value = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

}  // namespace tarnix::document
