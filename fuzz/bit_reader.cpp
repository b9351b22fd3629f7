// Fuzz target: the bit reader, driven by the input's own bytes as a list of reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/streams/bit_reader.h"
#include "core/text/wstring.h"

namespace {

// Each operation byte is carried out once: a sub-reader takes the next `arg` operations for
// itself and the outer reader goes on after them, so the work grows linearly with the input.
void run(CQB_BitReader& r, const uint8_t* ops, size_t count, int depth) {
    CQB_WString text;
    double matrix[9];
    std::uint32_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t op = ops[i];
        const std::uint32_t arg = i + 1 < count ? ops[i + 1] : 0;
        switch (op % 16) {
            case 0:
                r.ReadBits(arg % 33, arg & 1);
                break;
            case 1:
                r.ReadByte();
                break;
            case 2:
                r.ReadUInt32();
                break;
            case 3:
                r.ReadUInt16();
                break;
            case 4:
                r.ReadDouble();
                break;
            case 5:
                r.ReadString32(text, arg * 16);
                break;
            case 6:
                r.ReadString16(text);
                break;
            case 7:
                r.ReadString8(text);
                break;
            case 8:
                r.ReadFixedString(text, arg);
                break;
            case 9:
                r.ReadBlock(arg * 7, size, true);
                break;
            case 10:
                r.SkipBits(arg * 3);
                break;
            case 11:
                r.Seek(arg * 5);
                break;
            case 12:
                r.SeekRelative(static_cast<int8_t>(arg));
                break;
            case 13:
                r.ReadMatrix(matrix);
                break;
            case 14:
                r.ReadString32Reserved(text, arg);
                break;
            case 15:
                if (depth < 3) {
                    const size_t taken = std::min<size_t>(arg, count - i - 1);
                    CQB_BitReaderLittleEndian sub;
                    if (sub.OpenSubReader(r, arg + 1)) {
                        run(sub, ops + i + 1, taken, depth + 1);
                    }
                    i += taken;
                }
                break;
        }
        if (r.GetPosition() > r.GetSize()) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) {
        return 0;
    }
    CQB_BitReaderLittleEndian reader;
    if (!reader.OpenMemory(const_cast<uint8_t*>(data), static_cast<std::uint32_t>(size),
                           CQB_BitReader::kCopy)) {
        return 0;
    }
    run(reader, data, size, 0);
    return 0;
}
