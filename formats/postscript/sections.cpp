// Document sections: which run, which are skipped unread, and where a failure inside one
// recovers.
#include "core/draw/image.h"
#include "formats/postscript/comments.h"
#include "formats/postscript/dictionaries.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/records.h"
#include "formats/postscript/scanner.h"

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;

namespace {

using Kind = CQB_PostscriptVM_CommentKind;

bool sections_is_comment(const CQB_PostscriptVM_Object* object) {
    return object->Type == CQB_PostscriptVM_ObjectType::StructuredCommentType;
}

std::int32_t sections_kind(CQB_PostscriptVM_Object* object) {
    return static_cast<CQB_PostscriptVM_Object_CommentStructured*>(object)->Kind;
}

enum class SectionMode { RunWithRecovery, Run, Skip };

struct SectionRule {
    std::int32_t opening;
    std::int32_t closing;
    SectionMode mode;
};

// A failure in a page or a layer ends the run; one in the set-up sections skips to the next
// recovery point; pictures, non-printing layers and palettes are dropped unread.
constexpr SectionRule kSectionRules[] = {
    {Kind::BeginProlog, Kind::EndProlog, SectionMode::RunWithRecovery},
    {Kind::BeginResource, Kind::EndResource, SectionMode::RunWithRecovery},
    {Kind::BeginSetup, Kind::EndSetup, SectionMode::RunWithRecovery},
    {Kind::Page, Kind::PageTrailer, SectionMode::Run},
    {Kind::BeginPageSetup, Kind::EndPageSetup, SectionMode::RunWithRecovery},
    {Kind::BeginDefaults, Kind::EndDefaults, SectionMode::RunWithRecovery},
    {Kind::BeginLayer, Kind::EndLayer, SectionMode::Run},
    {Kind::BeginRaster, Kind::EndRaster, SectionMode::Skip},
    {Kind::BeginNonPrinting, Kind::EndNonPrinting, SectionMode::Skip},
    {Kind::BeginPalette, Kind::EndPalette, SectionMode::Skip},
};

const SectionRule* sections_rule(std::int32_t opening) {
    for (const SectionRule& rule : kSectionRules) {
        if (rule.opening == opening) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

bool CQB_PostscriptVM_Interpreter::HandleComment(
    CQB_PostscriptVM_Object_CommentStructured* comment) {
    if (comment == nullptr) {
        return false;
    }
    if (Status == CQB_PostscriptVM_Status::Limit || !CountOperation()) {
        CQB_PostscriptVM_Object::Release(comment);
        return false;
    }
    bool result = true;
    if (const SectionRule* rule = sections_rule(comment->Kind)) {
        result = rule->mode == SectionMode::Skip
                     ? SkipSection(rule->closing)
                     : RunSection(rule->closing, rule->mode == SectionMode::RunWithRecovery);
        CQB_PostscriptVM_Object::Release(comment);
        return result;
    }
    switch (comment->Kind) {
        case Kind::IncludeResource:
            if (comment->Arguments.size() >= 2 && comment->Arguments[0]->GetName() == "procset") {
                result = DictStack.Push(
                    make<CQB_PostscriptVM_Object_Dict>(this, comment->Arguments[1]->GetName()));
            }
            break;
        case Kind::BeginBinary:
            result = BeginBinary(comment);
            break;
        case Kind::Trailer:
        case Kind::Eof:
            Running = 0;
            break;
        default:
            break;
    }
    CQB_PostscriptVM_Object::Release(comment);
    return result;
}

bool CQB_PostscriptVM_Interpreter::RunSection(std::int32_t closing, bool recovery) {
    // Sections nest through HandleComment: bounded, so no file can exhaust the stack.
    if (section_depth_ >= Limits.section_nesting) {
        return HitLimit(LimitKind::SectionNesting);
    }
    ++section_depth_;
    bool result = false;
    while (Running == 1 && Scanner != nullptr) {
        CQB_PostscriptVM_Object* object = Scanner->Next();
        if (object == nullptr) {
            break;
        }
        if (sections_is_comment(object)) {
            if (sections_kind(object) == closing) {
                CQB_PostscriptVM_Object::Release(object);
                result = true;
                break;
            }
            if (!HandleComment(static_cast<CQB_PostscriptVM_Object_CommentStructured*>(object))) {
                break;
            }
            continue;
        }
        if (!Execute(object)) {
            if (recovery && Status != CQB_PostscriptVM_Status::Limit) {
                mark_incomplete();
                result = SkipToRecovery();
            }
            break;
        }
    }
    --section_depth_;
    return result;
}

bool CQB_PostscriptVM_Interpreter::SkipToRecovery() {
    while (Running == 1 && Scanner != nullptr) {
        CQB_PostscriptVM_Object* object = Scanner->Next();
        if (object == nullptr || !CountOperation()) {
            CQB_PostscriptVM_Object::Release(object);
            return false;
        }
        const bool found =
            sections_is_comment(object) &&
            (sections_kind(object) == Kind::EndSetup ||
             sections_kind(object) == Kind::EndPageSetup || sections_kind(object) == Kind::Eof);
        CQB_PostscriptVM_Object::Release(object);
        if (found) {
            return true;
        }
    }
    return false;
}

bool CQB_PostscriptVM_Interpreter::SkipSection(std::int32_t closing) {
    while (Running == 1 && Scanner != nullptr) {
        CQB_PostscriptVM_Object* object = Scanner->Next();
        if (object == nullptr || !CountOperation()) {
            CQB_PostscriptVM_Object::Release(object);
            return false;
        }
        const bool found = sections_is_comment(object) && sections_kind(object) == closing;
        CQB_PostscriptVM_Object::Release(object);
        if (found) {
            return true;
        }
    }
    return false;
}

bool CQB_PostscriptVM_Interpreter::BeginBinary(CQB_PostscriptVM_Object_CommentStructured*) {
    if (Running != 1 || Scanner == nullptr) {
        return true;
    }
    CQB_PostscriptVM_Object* section = Scanner->Next(CQB_PostscriptVM_Scanner::kBinarySection);
    if (section == nullptr) {
        return false;
    }
    bool result = false;
    {
        CQB_PostscriptParser_Image record(this);
        result = record.FromBinarySection(section);
        if (result && record.Raster != nullptr) {
            if (Image != nullptr) {
                Image(&record, UserData);
            } else {
                delete record.Raster;
            }
        }
    }
    CQB_PostscriptVM_Object::Release(section);
    return result;
}
