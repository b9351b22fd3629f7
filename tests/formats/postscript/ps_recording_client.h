// A client of the PostScript interpreter for tests: each callback becomes one line of text, and
// runs read their file from bytes held in memory.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/postscript/dictionaries.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"

struct PsRecordingClient {
    std::vector<std::string> lines;

    // Every slot set; FillPath and ClipPath also take the even-odd paths when `even_odd_slots`
    // is false.
    void Attach(CQB_PostscriptVM_Interpreter& context, bool even_odd_slots = true) {
        context.UserData = this;
        context.SetColor = [](double r, double g, double b, void* user) {
            char text[96];
            std::snprintf(text, sizeof text, "color %g %g %g", r, g, b);
            self(user).lines.emplace_back(text);
        };
        context.FillPath = [](CQB_PostscriptVM_Path* path, void* user) {
            self(user).lines.push_back("fill" + describe(path));
        };
        context.StrokePath = [](CQB_PostscriptVM_Path* path, void* user) {
            self(user).lines.push_back("stroke" + describe(path));
        };
        context.ClipPath = [](CQB_PostscriptVM_Path* path, void* user) {
            self(user).lines.push_back("clip" + describe(path));
        };
        context.SetGradient = [](CQB_PostscriptParser_Gradient*, void* user) {
            self(user).lines.emplace_back("gradient");
        };
        context.PaintGradient = [](CQB_PostscriptParser_Gradient*, void* user) {
            self(user).lines.emplace_back("paint gradient");
        };
        context.Image = [](CQB_PostscriptParser_Image*, void* user) {
            self(user).lines.emplace_back("image");
        };
        if (even_odd_slots) {
            context.EoFillPath = [](CQB_PostscriptVM_Path* path, void* user) {
                self(user).lines.push_back("eofill" + describe(path));
            };
            context.EoClipPath = [](CQB_PostscriptVM_Path* path, void* user) {
                self(user).lines.push_back("eoclip" + describe(path));
            };
        }
    }

    // " (x y) c(x y) ... |" per sub-path; c marks a control point, "|" a closed sub-path.
    static std::string describe(const CQB_PostscriptVM_Path* path) {
        std::string text;
        for (const auto& sub_path : path->SubPaths) {
            text += " {";
            for (const auto& point : sub_path->Points) {
                char item[80];
                std::snprintf(item, sizeof item, " %s(%g %g)", point.Control != 0 ? "c" : "",
                              point.x, point.y);
                text += item;
            }
            text += sub_path->Closed != 0 ? " |}" : " }";
        }
        return text;
    }

private:
    static PsRecordingClient& self(void* user) { return *static_cast<PsRecordingClient*>(user); }
};

// Runs the context over the bytes as a memory stream, closed afterwards as a client would.
inline bool ps_run_bytes(CQB_PostscriptVM_Interpreter& context, std::string_view bytes, int flags) {
    std::string copy(bytes);
    std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    if (file == nullptr) {
        return false;
    }
    const bool result = context.Run(file, flags);
    std::fclose(file);
    return result;
}

// The operand stack bottom first, one word per element: integers and reals as numbers,
// executable names bare, literal names with "/", arrays in brackets, dictionaries by name.
inline std::string ps_describe_object(CQB_PostscriptVM_Object* object) {
    if (object == nullptr) {
        return "?";
    }
    char number[64];
    switch (object->Type) {
        case CQB_PostscriptVM_ObjectType::IntegerType:
            std::snprintf(number, sizeof number, "%d", object->GetInt());
            return number;
        case CQB_PostscriptVM_ObjectType::RealType:
            std::snprintf(number, sizeof number, "%g", object->GetReal());
            return number;
        case CQB_PostscriptVM_ObjectType::NameType:
            return (object->Executable != 0 ? "" : "/") + object->GetName();
        case CQB_PostscriptVM_ObjectType::ArrayType: {
            auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(object);
            std::string text = "[";
            for (std::int64_t i = 0; i < array->Count(); ++i) {
                text += (i > 0 ? " " : "") + ps_describe_object(array->Get(i));
            }
            return text + "]";
        }
        case CQB_PostscriptVM_ObjectType::DictType:
            return "<<" + object->Name + ">>";
        case CQB_PostscriptVM_ObjectType::MarkType:
            return object->Name;
        case CQB_PostscriptVM_ObjectType::StringType:
            return "(" + object->GetName() + ")";
        default:
            return "#" + std::to_string(object->Type);
    }
}

inline std::string ps_describe_operands(const CQB_PostscriptVM_Interpreter& context) {
    std::string text;
    for (std::int64_t i = 0; i < context.OperandStack.Count(); ++i) {
        text += (i > 0 ? " " : "") + ps_describe_object(context.OperandStack.At(i));
    }
    return text;
}
