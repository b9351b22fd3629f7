// Texts of the run's bounds for reports.
#include "formats/postscript/run_limits.h"

const char* tarnix::postscript::limit_text(LimitKind kind) {
    switch (kind) {
        case LimitKind::NoLimit:
            return "no bound reached";
        case LimitKind::OperandStack:
            return "operand stack depth";
        case LimitKind::DictStack:
            return "dictionary stack depth";
        case LimitKind::GStateStack:
            return "graphics-state stack depth";
        case LimitKind::ExecutionDepth:
            return "execution depth";
        case LimitKind::ProcedureNesting:
            return "procedure nesting";
        case LimitKind::SectionNesting:
            return "document-section nesting";
        case LimitKind::Elements:
            return "elements of an array or dictionary";
        case LimitKind::StringBytes:
            return "bytes of a string";
        case LimitKind::LineBytes:
            return "length of a line";
        case LimitKind::InputFile:
            return "size of the input file";
        case LimitKind::Memory:
            return "memory of the run";
        case LimitKind::Operations:
            return "operations of the run";
        case LimitKind::Time:
            return "time of the run";
        case LimitKind::Stopped:
            return "stopped on request";
    }
    return "";
}
