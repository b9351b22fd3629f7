// One run of a file: its size bound, the prescan, the loop over the file's objects and the
// clean-up, and the callbacks as the painting operators reach them.
#include <sys/types.h>
#include <algorithm>
#include <cmath>

#include "formats/postscript/comments.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/scanner.h"

using tarnix::postscript::LimitKind;

namespace {

// Only finite values within 0 to 1 reach the client.
double run_loop_unit(double value) {
    return value >= 0 ? std::min(value, 1.0) : 0.0;
}

void run_loop_take_box(const std::vector<CQB_PostscriptVM_Object*>& arguments, std::int32_t* box) {
    for (std::size_t i = 0; i < 4; ++i) {
        CQB_PostscriptVM_Object* argument = arguments[i];
        if (argument->Type == CQB_PostscriptVM_ObjectType::IntegerType ||
            argument->Type == CQB_PostscriptVM_ObjectType::RealType) {
            box[i] = argument->GetInt();
        }
    }
}

}  // namespace

void CQB_PostscriptVM_Interpreter::mark_incomplete() {
    if (Incomplete == 0) {
        Incomplete = 1;
        IncompleteLine = Scanner != nullptr ? Scanner->LineCount : 0;
    }
}

bool CQB_PostscriptVM_Interpreter::Run(std::FILE* file, int flags) {
    Status = CQB_PostscriptVM_Status::Ok;
    if (file == nullptr) {
        return false;
    }
    Incomplete = 0;
    IncompleteLine = 0;
    Notes = CQB_PostscriptVM_RunNotes{};
    // The size first, before any byte is read.
    const off_t start = ftello(file);
    if (start < 0 || fseeko(file, 0, SEEK_END) != 0) {
        SetStatus(CQB_PostscriptVM_Status::NoObject);
        return false;
    }
    const off_t size = ftello(file);
    if (size < 0 || fseeko(file, start, SEEK_SET) != 0) {
        SetStatus(CQB_PostscriptVM_Status::NoObject);
        return false;
    }
    if (static_cast<std::uint64_t>(size) > Limits.input_bytes) {
        return HitLimit(LimitKind::InputFile);
    }
    Scanner = std::make_unique<CQB_PostscriptVM_Scanner>(this, file);
    PrescanResult.reset();
    GStates.Create();
    if ((flags & 1) == 0) {
        PrescanResult = std::make_unique<CQB_PostscriptVM_Prescan>();
        if (!Prescan(PrescanResult.get())) {
            PrescanResult.reset();
            Scanner.reset();
            return false;
        }
    }
    CreateRunDictionaries();
    Running = 1;
    bool completed = false;
    for (;;) {
        if (Status == CQB_PostscriptVM_Status::Limit) {
            break;
        }
        CQB_PostscriptVM_Object* object = Scanner->Next();
        if (object == nullptr) {
            if (Status == CQB_PostscriptVM_Status::Limit) {
                break;
            }
            if (Scanner->EndOfFile != 0) {
                completed = true;
                break;
            }
            // A syntax error: the stacks stay for Destroy.
            SetStatus(CQB_PostscriptVM_Status::NoObject);
            Notes.SyntaxError = true;
            Running = 0;
            Scanner.reset();
            return false;
        }
        const bool ok =
            object->Type == CQB_PostscriptVM_ObjectType::StructuredCommentType
                ? HandleComment(static_cast<CQB_PostscriptVM_Object_CommentStructured*>(object))
                : Execute(object);
        if (!ok) {
            // A "%%EOF" or "%%Trailer" inside a section ends it as failed, but the file was
            // read as far as it says it goes.
            completed = Running == 0 && Status == CQB_PostscriptVM_Status::Ok;
            break;
        }
        if (Running == 0) {
            completed = true;
            break;
        }
    }
    Running = 0;
    // A quiet failure still reports success: the client learns that the file was cut short.
    if (!completed && Status == CQB_PostscriptVM_Status::Ok) {
        mark_incomplete();
    }
    Scanner.reset();
    DictStack.Clear();
    GStates.ReleaseAll();
    Halftones.Clear();
    Resources.Clear();
    return completed || Status == CQB_PostscriptVM_Status::Ok;
}

bool CQB_PostscriptVM_Interpreter::Prescan(CQB_PostscriptVM_Prescan* record) {
    if (Scanner == nullptr || record == nullptr) {
        return false;
    }
    if (!Scanner->FindHeader()) {
        SetStatus(CQB_PostscriptVM_Status::NoHeader);
        if (Scanner->FindPdfHeader()) {
            SetStatus(CQB_PostscriptVM_Status::PdfFile);
        }
        return false;
    }
    const CQB_PostscriptVM_Scanner::Position after_header = Scanner->Tell();
    // The header comments end at "%%EndComments" or the first name; the end of the input or
    // a syntax error only ends the looking, and the run meets them itself.
    for (;;) {
        CQB_PostscriptVM_Object* object = Scanner->Next();
        if (object == nullptr) {
            break;
        }
        // The run's bounds hold while looking too.
        if (!CountOperation()) {
            CQB_PostscriptVM_Object::Release(object);
            return false;
        }
        if (object->Type == CQB_PostscriptVM_ObjectType::NameType) {
            CQB_PostscriptVM_Object::Release(object);
            break;
        }
        if (object->Type != CQB_PostscriptVM_ObjectType::StructuredCommentType) {
            CQB_PostscriptVM_Object::Release(object);
            continue;
        }
        auto* comment = static_cast<CQB_PostscriptVM_Object_CommentStructured*>(object);
        const std::vector<CQB_PostscriptVM_Object*>& arguments = comment->Arguments;
        const bool end = comment->Name == "%%EndComments";
        if (comment->Name == "%%BoundingBox:" && arguments.size() == 4) {
            run_loop_take_box(arguments, record->BoundingBox);
        } else if (comment->Name == "%%HiResBoundingBox:" && arguments.size() == 4) {
            for (std::size_t i = 0; i < 4; ++i) {
                CQB_PostscriptVM_Object* argument = arguments[i];
                if (argument->Type == CQB_PostscriptVM_ObjectType::IntegerType ||
                    argument->Type == CQB_PostscriptVM_ObjectType::RealType) {
                    record->HiResBoundingBox[i] = argument->GetReal();
                }
            }
        } else if (comment->Name == "%%LanguageLevel:" && arguments.size() == 1) {
            CQB_PostscriptVM_Object* argument = arguments[0];
            if (argument->Type == CQB_PostscriptVM_ObjectType::IntegerType ||
                argument->Type == CQB_PostscriptVM_ObjectType::RealType) {
                record->LanguageLevel = argument->GetInt();
            }
        }
        CQB_PostscriptVM_Object::Release(comment);
        if (end) {
            break;
        }
    }
    if (Status == CQB_PostscriptVM_Status::Limit) {
        return false;
    }
    return Scanner->Seek(after_header);
}

void CQB_PostscriptVM_Interpreter::ReportColor(double red, double green, double blue) {
    if (SetColor != nullptr) {
        SetColor(run_loop_unit(red), run_loop_unit(green), run_loop_unit(blue), UserData);
    }
}

void CQB_PostscriptVM_Interpreter::ReportFill(CQB_PostscriptVM_Path* path, bool even_odd) {
    if (even_odd && EoFillPath != nullptr) {
        EoFillPath(path, UserData);
    } else if (FillPath != nullptr) {
        FillPath(path, UserData);
    }
}

void CQB_PostscriptVM_Interpreter::ReportStroke(CQB_PostscriptVM_Path* path) {
    if (StrokePath != nullptr) {
        StrokePath(path, UserData);
    }
}

void CQB_PostscriptVM_Interpreter::ReportClip(CQB_PostscriptVM_Path* path, bool even_odd) {
    if (even_odd && EoClipPath != nullptr) {
        EoClipPath(path, UserData);
    } else if (ClipPath != nullptr) {
        ClipPath(path, UserData);
    }
}
