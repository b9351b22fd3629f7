// CQB_FileRadizazWpc: reads a WPC design (a serialised object archive of class records and class
// references) and reports what it holds, in reading order, through a table of hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/streams/bit_reader.h"

class CQB_FilePath;
class CQB_FileRadizazWpc_ETagBase;

// x0, y0, x1, y1 in file units (inches).
struct CQB_WpcRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct CQB_WpcCharacter {
    std::wstring face;
    std::uint16_t code = 0;
    CQB_WpcRect rect;
    double pointSize = 0;
};

// Each hook receives the importer pointer last; a null hook is skipped.
struct CQB_FileRadizazWpcHooks {
    void* importer = nullptr;
    void (*BeginGroup)(void*) = nullptr;
    void (*EndGroup)(void*) = nullptr;
    void (*BeginPath)(void*) = nullptr;
    void (*EndPath)(void*) = nullptr;
    void (*SetOutline)(std::uint32_t style, std::uint32_t width, std::uint32_t colour,
                       void*) = nullptr;
    void (*SetFill)(std::uint32_t style, std::uint32_t colour, void*) = nullptr;
    void (*SetImageFill)(const CQB_Image& image, std::uint32_t parameter, void*) = nullptr;
    void (*MoveTo)(double x, double y, void*) = nullptr;
    void (*LineTo)(double x, double y, void*) = nullptr;
    void (*CurveTo)(double x1, double y1, double x2, double y2, double x3, double y3,
                    void*) = nullptr;
    void (*ArcTo)(double x1, double y1, double x2, double y2, double x3, double y3,
                  void*) = nullptr;
    void (*AddBoxCircle)(const CQB_WpcRect& rect, double a, double b, double c, double d,
                         void*) = nullptr;
    void (*AddBoxEllipse)(const CQB_WpcRect& rect, double a, double b, double c, double d,
                          void*) = nullptr;
    void (*AddDrillMark)(const CQB_WpcRect& rect, void*) = nullptr;
    void (*AddImage)(const CQB_Image& image, const CQB_WpcRect& rect, void*) = nullptr;
    void (*AddTextCharacters)(const std::vector<CQB_WpcCharacter>& characters, void*) = nullptr;
};

class CQB_FileRadizazWpc {
public:
    enum Kind : std::uint32_t {
        kNone = 0,
        kPicture = 1,
        kPath = 2,
        kCircle = 3,
        kEllipse = 4,
        kBitmap = 5,
        kPointDrill = 6,
        kTextLine = 7
    };
    enum Status : std::int32_t { kOk = 0, kCannotOpen = 2, kBadNodeKind = 3, kOutOfPoints = 4 };

    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr int kMaxDepth = 32;
    static constexpr std::uint32_t kMaxClassRecords = 10000;
    static constexpr std::uint32_t kMaxSide = 32767;
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
    static constexpr std::size_t kMaxFaceBytes = 255;
    // Inches; a coordinate beyond it ends the read.
    static constexpr double kMaxCoordinate = 1.0e6;

    struct DocumentHeader {
        std::uint32_t value = 0;
        double a = 0, b = 0;
        std::uint8_t flag = 0;
        std::wstring text1, text2;
    };

    CQB_FileRadizazWpc();
    ~CQB_FileRadizazWpc();
    CQB_FileRadizazWpc(const CQB_FileRadizazWpc&) = delete;
    CQB_FileRadizazWpc& operator=(const CQB_FileRadizazWpc&) = delete;

    // False with a reason in `failure` when the file cannot be opened or read.
    bool Read(const CQB_FilePath& path);
    bool ReadBytes(const std::uint8_t* data, std::size_t size);

    CQB_FileRadizazWpcHooks hooks;
    std::int32_t status = kOk;
    std::string failure;
    // Why a picture was left out while the read went on.
    std::vector<std::string> notes;
    DocumentHeader header;
    // The face name of the last font record read, cut at kMaxFaceBytes; not used further.
    std::wstring fontFace;
    std::uint32_t headerValue = 0;
    std::uint32_t schema[8] = {};
    std::uint32_t objectCount = 0;
    std::map<std::uint32_t, std::uint32_t> classMap;

    // What the tags read with; not for callers.
    CQB_BitReaderLittleEndian in;
    std::uint8_t u8() { return in.ReadByte(); }
    std::uint16_t u16() { return in.ReadUInt16(); }
    std::uint32_t u32() { return in.ReadUInt32(); }
    double f64() { return in.ReadDouble(); }
    void skip(std::uint64_t n);
    void skip_u32(int n) { skip(4u * static_cast<std::uint64_t>(n)); }
    std::uint32_t left() const { return in.Remaining(); }
    std::wstring text8();
    std::wstring text16();
    // False (with the reason kept) for `count` items of at least `each` bytes that the bytes
    // left cannot hold.
    bool fits(std::uint64_t count, std::uint64_t each, const char* what);
    bool fail(std::string reason);
    bool coordinate(double v);
    // Reads one object record into `parent` (the top-level list when null).
    bool ReadObject(CQB_FileRadizazWpc_ETagBase* parent, int depth);
    int depth = 0;

private:
    bool read_document();
    std::vector<std::unique_ptr<CQB_FileRadizazWpc_ETagBase>> top_;
    std::uint32_t class_records_ = 0;
};
