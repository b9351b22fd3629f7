// File operators: file objects read only what the run holds in memory. Nothing is ever opened,
// written, deleted or run from a file name, so a file's prolog keeps running and an imported file
// reaches nothing on the machine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/files.h"
#include "formats/postscript/operators.h"
#include "formats/postscript/scanner.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_any;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_shared;
using tarnix::postscript::detail::push_string;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

// A file with no input: what every file name gives, whatever it names.
bool file_ops_push_empty_file(CQB_PostscriptVM_Interpreter* context) {
    return push(context, make<CQB_PostscriptVM_Object_File>(context));
}

// Pushes a new empty string and the flag: what a read that found nothing answers.
bool file_ops_push_nothing_read(CQB_PostscriptVM_Interpreter* context, bool flag) {
    return push_string(context, {}) && push_bool(context, flag);
}

}  // namespace

// Consumes the name and the access text: "%pipe%", "%stdin" and any path alike open nothing.
bool CQB_PostscriptVM_Object_Operator_File::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand access;
    Operand name;
    if (!pop_any(context, access) || !pop_any(context, name)) {
        return false;
    }
    return file_ops_push_empty_file(context);
}

bool CQB_PostscriptVM_Object_Operator_CurrentFile::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* running = context->ExecutionStack.Top(0);
    if (running != nullptr && running->Type == Kind::FileType) {
        return push_shared(context, running);
    }
    auto* program = make<CQB_PostscriptVM_Object_File>(context);
    program->Program = context->Scanner != nullptr;
    return push(context, program);
}

namespace {

bool file_ops_reads_program(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* file) {
    return file->Type == Kind::FileType && context->Scanner != nullptr &&
           static_cast<CQB_PostscriptVM_Object_File*>(file)->Program;
}

// Fills the string's length from the program text: the new string and whether it was filled.
bool file_ops_read_program(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* target,
                           bool hex) {
    const auto wanted =
        static_cast<std::size_t>(static_cast<CQB_PostscriptVM_Object_String*>(target)->Length());
    const std::string data = context->Scanner->ReadData(wanted, hex);
    if (context->Status == Status::Limit) {
        return false;
    }
    return push_string(context, data) && push_bool(context, data.size() == wanted);
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_Read::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand source;
    return pop_any(context, source) && push_bool(context, false);
}

bool CQB_PostscriptVM_Object_Operator_Token::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand source;
    return pop_any(context, source) && push_bool(context, false);
}

// The string read is never longer than the one given, which the string bound already held.
bool CQB_PostscriptVM_Object_Operator_ReadString::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand target(context->OperandStack.Pop());
    Operand file(context->OperandStack.Pop());
    if (!target || !file || target->Type != Kind::StringType || file->Type != Kind::FileType) {
        return fail(context, Status::NoObject);
    }
    if (file_ops_reads_program(context, file.get())) {
        return file_ops_read_program(context, target.get(), false);
    }
    const std::int64_t wanted =
        static_cast<CQB_PostscriptVM_Object_String*>(target.get())->Length();
    const std::vector<std::uint8_t> bytes =
        static_cast<CQB_PostscriptVM_Object_File*>(file.get())->Read(wanted);
    if (context->Status == Status::Limit) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return push_string(context, text) &&
           push_bool(context, static_cast<std::int64_t>(bytes.size()) == wanted);
}

// The program text is read; any other file answers as a read that found nothing, so the
// prolog's following "pop"s take what it pushed.
bool CQB_PostscriptVM_Object_Operator_ReadHexString::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand target;
    Operand file;
    if (!pop_any(context, target) || !pop_any(context, file)) {
        return false;
    }
    if (target->Type == Kind::StringType && file_ops_reads_program(context, file.get())) {
        return file_ops_read_program(context, target.get(), true);
    }
    return file_ops_push_nothing_read(context, false);
}

bool CQB_PostscriptVM_Object_Operator_ReadLine::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand target;
    Operand file;
    if (!pop_any(context, target) || !pop_any(context, file)) {
        return false;
    }
    return file_ops_push_nothing_read(context, true);
}

bool CQB_PostscriptVM_Object_Operator_FilePosition::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand file;
    return pop_any(context, file) && push_int(context, 0);
}

bool CQB_PostscriptVM_Object_Operator_BytesAvailable::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand file;
    return pop_any(context, file) && push_int(context, 0);
}

// The filter joins the source file's own list, so whoever reads the file decodes through it;
// no separate filter file is made. Filters we cannot decode are left off.
bool CQB_PostscriptVM_Object_Operator_Filter::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand name;
    Operand source;
    if (!pop_any(context, name) || !pop_any(context, source)) {
        return false;
    }
    if (source->Type == Kind::FileType) {
        auto* file = static_cast<CQB_PostscriptVM_Object_File*>(source.get());
        const std::string text = name->GetName();
        if (text == "ASCII85Decode") {
            file->AddFilter(make<CQB_PostscriptVM_Object_FileFilter_Ascii85>(context));
        } else if (text == "RunLengthDecode") {
            file->AddFilter(make<CQB_PostscriptVM_Object_FileFilter_RunLength>(context));
        }
    }
    return push(context, source.take());
}
