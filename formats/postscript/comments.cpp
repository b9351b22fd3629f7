// Classifying structured comments by their keyword.
#include "formats/postscript/comments.h"

#include <charconv>

#include "formats/postscript/interpreter.h"

namespace {

using PsCommentKind = CQB_PostscriptVM_CommentKind;

struct CommentRule {
    const char* text;
    bool prefix;
    std::int32_t kind;
};

// Tried in order; the first that holds decides.
constexpr CommentRule kCommentRules[] = {
    {"%%BeginProlog", false, PsCommentKind::BeginProlog},
    {"%%EndProlog", false, PsCommentKind::EndProlog},
    {"%%EndResource", false, PsCommentKind::EndResource},
    {"%%BeginSetup", false, PsCommentKind::BeginSetup},
    {"%%EndSetup", false, PsCommentKind::EndSetup},
    {"%%PageTrailer", false, PsCommentKind::PageTrailer},
    {"%%BeginPageSetup", false, PsCommentKind::BeginPageSetup},
    {"%%EndPageSetup", false, PsCommentKind::EndPageSetup},
    {"%%Trailer", false, PsCommentKind::Trailer},
    {"%%BeginDefaults", false, PsCommentKind::BeginDefaults},
    {"%%EndDefaults", false, PsCommentKind::EndDefaults},
    {"%%IncludeResource:", false, PsCommentKind::IncludeResource},
    {"%%EOF", false, PsCommentKind::Eof},
    {"%%BeginResource:", true, PsCommentKind::BeginResource},
    {"%%Page:", true, PsCommentKind::Page},
    {"%%EndComments", false, PsCommentKind::EndComments},
    {"%%BeginBinary:", true, PsCommentKind::BeginBinary},
    {"%%EndBinary", true, PsCommentKind::EndBinary},
};

struct AiKeywordKind {
    const char* keyword;
    std::int32_t kind;
};

constexpr AiKeywordKind kAiKeywords[] = {
    {"BeginLayer", PsCommentKind::BeginLayer},
    {"EndLayer--", PsCommentKind::EndLayer},
    {"BeginRaster", PsCommentKind::BeginRaster},
    {"EndRaster", PsCommentKind::EndRaster},
    {"Note", PsCommentKind::Note},
    {"File", PsCommentKind::File},
    {"Begin_NonPrinting", PsCommentKind::BeginNonPrinting},
    {"End_NonPrinting--", PsCommentKind::EndNonPrinting},
    {"BeginPalette", PsCommentKind::BeginPalette},
    {"EndPalette", PsCommentKind::EndPalette},
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "%AI" and a decimal digit: the version, and the keyword after "_" (empty without one).
bool split_ai_form(std::string_view text, std::int32_t& version, std::string_view& keyword,
                   bool& has_underscore) {
    if (text.size() < 4 || !text.starts_with("%AI") || !is_digit(text[3])) {
        return false;
    }
    std::size_t end = 3;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    version = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + 3, text.data() + end, version);
    if (ec != std::errc{}) {
        version = INT32_MAX;
    }
    has_underscore = end < text.size() && text[end] == '_';
    keyword = has_underscore ? text.substr(end + 1) : std::string_view{};
    return true;
}

}  // namespace

std::int32_t ClassifyComment(std::string_view text) {
    for (const CommentRule& rule : kCommentRules) {
        if (rule.prefix ? text.starts_with(rule.text) : text == rule.text) {
            return rule.kind;
        }
    }
    std::int32_t version = 0;
    std::string_view keyword;
    bool has_underscore = false;
    if (text.size() <= 4 || !split_ai_form(text, version, keyword, has_underscore) ||
        !has_underscore) {
        return PsCommentKind::Other;
    }
    for (const AiKeywordKind& entry : kAiKeywords) {
        if (keyword == entry.keyword) {
            return entry.kind;
        }
    }
    return PsCommentKind::Other;
}

CQB_PostscriptVM_Object_CommentStructured::CQB_PostscriptVM_Object_CommentStructured(
    CQB_PostscriptVM_Interpreter* context, std::string_view keyword)
    : CQB_PostscriptVM_Object(context, keyword) {
    Type = CQB_PostscriptVM_ObjectType::StructuredCommentType;
    classify();
}

CQB_PostscriptVM_Object_CommentStructured::~CQB_PostscriptVM_Object_CommentStructured() {
    ClearArguments();
}

void CQB_PostscriptVM_Object_CommentStructured::classify() {
    Kind = Name.empty() ? CQB_PostscriptVM_CommentKind::Other : ClassifyComment(Name);
    std::string_view keyword;
    bool has_underscore = false;
    if (split_ai_form(Name, AiVersion, keyword, has_underscore)) {
        AiKeyword = std::string(keyword);
    } else {
        AiVersion = 0;
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_CommentStructured::Copy() {
    return tarnix::postscript::make<CQB_PostscriptVM_Object_CommentStructured>(Context(), Name);
}

void CQB_PostscriptVM_Object_CommentStructured::ClearArguments() {
    // The context's teardown deletes every object itself.
    if (!TearingDown()) {
        for (CQB_PostscriptVM_Object* argument : Arguments) {
            Release(argument);
        }
    }
    Arguments.clear();
}
