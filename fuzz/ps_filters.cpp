// Fuzz target: the bytes through the PostScript ASCII85 and run-length filters, alone and as a
// file with both, with a limit taken from the first two bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/postscript/files.h"
#include "formats/postscript/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) {
        return 0;
    }
    const std::size_t limit = (std::size_t{data[0]} << 8 | data[1]) * 16;
    const uint8_t* body = data + 2;
    const std::size_t length = size - 2;

    using tarnix::postscript::make;
    CQB_PostscriptVM_Interpreter context;
    context.Limits.memory_bytes = 16u << 20;
    auto* ascii85 = make<CQB_PostscriptVM_Object_FileFilter_Ascii85>(&context);
    auto* run_length = make<CQB_PostscriptVM_Object_FileFilter_RunLength>(&context);
    std::vector<uint8_t> out;
    ascii85->Decode(body, length, limit, out);
    run_length->Decode(body, length, limit, out);
    if (limit > 0 && out.size() > limit) {
        std::abort();
    }

    auto* file = make<CQB_PostscriptVM_Object_File>(&context);
    file->AddFilter(ascii85);
    file->AddFilter(run_length);
    file->SetInput(body, static_cast<std::int32_t>(length));
    file->Read(static_cast<std::int64_t>(limit));
    file->Read(static_cast<std::int64_t>(length));
    file->DecodeRead();
    CQB_PostscriptVM_Object::Release(file);
    if (context.LiveObjects() != 0) {
        std::abort();
    }
    return 0;
}
