// Words of the enumerated attributes in project files, both ways.
#include "document/objects/attribute_words.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using tarnix::document::attribute_value;
using tarnix::document::attribute_word;
using tarnix::document::AttributeWords;

TEST(AttributeWords, WordsAndValues) {
    struct Case {
        AttributeWords attribute;
        std::uint32_t value;
        const wchar_t* word;
    };
    const Case cases[] = {
        {AttributeWords::kFillType, 3, L"gradient"},
        {AttributeWords::kStrokeType, 2, L"pen"},
        {AttributeWords::kCutDrawType, 4, L"printcut_print"},
        {AttributeWords::kCutDrawType, 9, L"none"},
        {AttributeWords::kStyle, 3, L"shadow_blackout"},
        {AttributeWords::kStyle, 4, L"mixed"},
        {AttributeWords::kShadowType, 2, L"pointed"},
        {AttributeWords::kRotateType, 1, L"skew"},
        {AttributeWords::kStrokeCap, 2, L"s"},
        {AttributeWords::kStrokeJoin, 2, L"b"},
        {AttributeWords::kClip, 1, L"p"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(attribute_word(c.attribute, c.value), nullptr);
        EXPECT_STREQ(attribute_word(c.attribute, c.value), c.word);
        std::uint32_t value = 99;
        EXPECT_TRUE(attribute_value(c.attribute, c.word, &value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(AttributeWords, UnknownValuesAndWords) {
    EXPECT_EQ(attribute_word(AttributeWords::kFillType, 4), nullptr);
    EXPECT_EQ(attribute_word(AttributeWords::kCutDrawType, 10), nullptr);
    std::uint32_t value = 7;
    EXPECT_FALSE(attribute_value(AttributeWords::kFillType, L"Color", &value));
    EXPECT_FALSE(attribute_value(AttributeWords::kFillType, L"", &value));
    EXPECT_FALSE(attribute_value(AttributeWords::kFillType, nullptr, &value));
    EXPECT_EQ(value, 7u);
}

}  // namespace
