// Document sections: which run, which are skipped unread, and where a failure inside one
// recovers.
#include "formats/postscript/comments.h"
#include "formats/postscript/dictionaries.h"
#include "formats/postscript/interpreter.h"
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
    switch (comment->Kind) {
        case Kind::BeginProlog:
            result = RunSection(Kind::EndProlog, true);
            break;
        case Kind::BeginResource:
            result = RunSection(Kind::EndResource, true);
            break;
        case Kind::BeginSetup:
            result = RunSection(Kind::EndSetup, true);
            break;
        case Kind::Page:
            result = RunSection(Kind::PageTrailer, false);
            break;
        case Kind::BeginPageSetup:
            result = RunSection(Kind::EndPageSetup, true);
            break;
        case Kind::BeginDefaults:
            result = RunSection(Kind::EndDefaults, true);
            break;
        case Kind::BeginLayer:
            result = RunSection(Kind::EndLayer, false);
            break;
        case Kind::BeginRaster:
            result = SkipSection(Kind::EndRaster);
            break;
        case Kind::BeginNonPrinting:
            result = SkipSection(Kind::EndNonPrinting);
            break;
        case Kind::BeginPalette:
            result = SkipSection(Kind::EndPalette);
            break;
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
    // The section is read past; no picture is decoded from it here.
    CQB_PostscriptVM_Object::Release(section);
    return true;
}
