// Fuzz target: the bytes through the PostScript scanner from a memory stream, Next until the
// end with small bounds, binary sections read where a "%%BeginBinary:" comment asks for one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formats/postscript/comments.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) {
        return 0;
    }
    {
        CQB_PostscriptVM_Interpreter context;
        context.Limits.memory_bytes = 4u << 20;
        context.Limits.procedure_nesting = 32;
        context.CreateRunDictionaries();
        const std::size_t live = context.LiveObjects();
        CQB_PostscriptVM_Scanner scanner(&context, file);
        int flags = 0;
        // Every call consumes input or ends, so the count only guards against a fault.
        for (std::size_t calls = 0; calls <= size + 16; ++calls) {
            CQB_PostscriptVM_Object* object = scanner.Next(flags);
            flags = 0;
            if (object == nullptr) {
                if (scanner.EndOfFile != 0 || context.Status == CQB_PostscriptVM_Status::Limit) {
                    break;
                }
                continue;
            }
            if (auto* comment = dynamic_cast<CQB_PostscriptVM_Object_CommentStructured*>(object)) {
                if (comment->Kind == CQB_PostscriptVM_CommentKind::BeginBinary) {
                    flags = CQB_PostscriptVM_Scanner::kBinarySection;
                }
            }
            if (auto* string = dynamic_cast<CQB_PostscriptVM_Object_String*>(object)) {
                string->GetBytes();
            }
            CQB_PostscriptVM_Object::Release(object);
            if (calls == size + 16) {
                std::abort();
            }
        }
        if (context.LiveObjects() != live) {
            std::abort();
        }
    }
    std::fclose(file);
    return 0;
}
