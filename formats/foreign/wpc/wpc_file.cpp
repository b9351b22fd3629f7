#include "formats/foreign/wpc/wpc_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/files/file_path.h"
#include "platform/sys/code_page.h"

namespace {

using Reader = CQB_FileRadizazWpc;

// Smallest byte counts of the records, for the count checks.
constexpr std::uint64_t kFontRecordMin = 8 * 4 + 1 + 1 + 6 * 4;
constexpr std::uint64_t kCharacterMin =
    4 + kFontRecordMin + 1 + 7 * 4 + 1 + 4 + 4 * 4 + 4 * 4 + 51 * 4 + 4 * 8 + 8 + 3 * 8 + 3 * 4;

std::wstring cp1252(std::string_view bytes) {
    std::wstring out;
    if (!tarnix::platform::bytes_to_wide("CP1252", bytes, out)) {
        out.clear();
    }
    return out;
}

}  // namespace

// Transient tags: each reads its body and reports it through the reader's hooks.
class CQB_FileRadizazWpc_ETagBase {
public:
    explicit CQB_FileRadizazWpc_ETagBase(std::uint32_t tag_schema) : schema(tag_schema) {}
    virtual ~CQB_FileRadizazWpc_ETagBase() = default;
    virtual std::uint32_t GetKind() const { return Reader::kNone; }
    virtual void AddChild(std::unique_ptr<CQB_FileRadizazWpc_ETagBase> child) {
        children.push_back(std::move(child));
    }
    virtual bool Read(Reader&) { return false; }
    virtual void ReadFrame(Reader& r);
    virtual void ReadStyle(Reader& r);

    // Style core, then the fill record when the flag says one follows.
    bool ReadStyleCore(Reader& r);
    bool ReadFill(Reader& r);
    bool ReadFont(Reader& r, std::wstring* face);

    std::uint32_t fillFlag = 0;
    std::uint32_t fillValue = 0;
    struct Stop {
        double offset = 0;
        std::uint32_t a = 0, b = 0;
    };
    std::vector<Stop> stops;
    std::uint32_t fillValue2 = 0;
    std::uint32_t fillKind = 0;
    std::uint32_t fillParameter = 0;
    std::uint32_t bitmapWidth = 0, bitmapHeight = 0, bitmapBits = 0;
    std::uint32_t bitmapKept[2] = {};
    CQB_Image image;
    bool imageReady = false;
    std::uint32_t schema = 0;
    std::uint32_t outlineStyle = 0, outlineWidth = 0, outlineColour = 0;
    std::uint32_t fillStyle = 0, fillColour = 0;
    CQB_WpcRect rect;
    std::vector<std::unique_ptr<CQB_FileRadizazWpc_ETagBase>> children;
    bool styleOk = true;
};

namespace {

bool frame_schema(std::uint32_t s) {
    return s == 100 || s == 104 || s == 107 || s == 108;
}

// Reads `height` rows of `width` pixels of three bytes each into a 24-bit picture, each pixel's
// bytes turned round; with `counted` every row starts with its byte count and is cut or padded
// to the width. The picture is left empty (with a note) for a size or depth it cannot take.
bool read_pixels(Reader& r, CQB_Image& image, std::uint32_t width, std::uint32_t height,
                 std::uint32_t bits, bool counted) {
    const bool usable = width >= 1 && width <= Reader::kMaxSide && height >= 1 &&
                        height <= Reader::kMaxSide &&
                        std::uint64_t{width} * height <= Reader::kMaxPixels && bits == 24;
    if (!usable) {
        r.notes.push_back(bits != 24 ? "A picture of " + std::to_string(bits) +
                                           " bits per pixel was left out."
                                     : "A picture of " + std::to_string(width) + " by " +
                                           std::to_string(height) + " pixels was left out.");
    }
    if (!counted) {
        const std::uint64_t bytes = std::uint64_t{width} * height * 3;
        if (bytes > r.left()) {
            return r.fail("A picture holds more pixels than the file has bytes.");
        }
        if (!usable) {
            r.skip(bytes);
            return true;
        }
    } else if (!r.fits(height, 2, "picture rows")) {
        return false;
    }
    const std::size_t row = std::size_t{width} * 3;
    std::unique_ptr<std::uint8_t[]> pixels;
    if (usable) {
        pixels = std::make_unique<std::uint8_t[]>(row * height);
        std::memset(pixels.get(), 0, row * height);
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint32_t count = width;
        if (counted) {
            const std::uint32_t b = r.u16();
            if (b > r.left()) {
                return r.fail("A picture row is longer than the bytes left in the file.");
            }
            count = b / 3;
        }
        const std::uint8_t* from = r.in.Data() + r.in.GetPosition();
        if (pixels != nullptr) {
            std::uint8_t* to = pixels.get() + row * y;
            const std::uint32_t used = std::min(count, width);
            for (std::uint32_t x = 0; x < used; ++x) {
                to[3 * x] = from[3 * x + 2];
                to[3 * x + 1] = from[3 * x + 1];
                to[3 * x + 2] = from[3 * x];
            }
        }
        r.skip(std::uint64_t{count} * 3);
    }
    if (pixels != nullptr) {
        tarnix::core::replace_pixels(image, width, height, 24,
                                     static_cast<std::uint32_t>(row * height), std::move(pixels));
        image.resolution_x = image.resolution_y = 72;
    }
    return true;
}

}  // namespace

void CQB_FileRadizazWpc_ETagBase::ReadFrame(Reader& r) {
    if (schema == 104 || schema == 107 || schema == 108) {
        r.skip_u32(1);
    }
    if (frame_schema(schema)) {
        r.skip_u32(5);
        r.skip(1);
        rect.x0 = r.f64();
        rect.y0 = r.f64();
        rect.x1 = r.f64();
        rect.y1 = r.f64();
        r.skip(1);
    }
}

bool CQB_FileRadizazWpc_ETagBase::ReadStyleCore(Reader& r) {
    r.skip_u32(1);
    outlineStyle = r.u32();
    outlineWidth = r.u32();
    r.skip_u32(1);
    outlineColour = r.u32();
    fillStyle = r.u32();
    fillColour = r.u32();
    r.skip_u32(1);
    fillFlag = r.u32();
    return fillFlag == 0 || ReadFill(r);
}

bool CQB_FileRadizazWpc_ETagBase::ReadFill(Reader& r) {
    r.skip_u32(1);
    fillValue = r.u32();
    const std::uint16_t m = r.u16();
    if (!r.fits(m, 16, "colour stops")) {
        return false;
    }
    stops.resize(m);
    for (Stop& stop : stops) {
        stop.offset = r.f64();
        stop.a = r.u32();
        stop.b = r.u32();
    }
    fillValue2 = r.u32();
    fillKind = r.u32();
    fillParameter = r.u32();
    if (fillKind != 5) {
        return true;
    }
    r.skip_u32(3);
    bitmapWidth = r.u32();
    bitmapHeight = r.u32();
    bitmapBits = r.u32();
    r.skip_u32(1);
    bitmapKept[0] = r.u32();
    bitmapKept[1] = r.u32();
    if (!read_pixels(r, image, bitmapWidth, bitmapHeight, bitmapBits, true)) {
        return false;
    }
    imageReady = image.pixels != nullptr;
    return true;
}

void CQB_FileRadizazWpc_ETagBase::ReadStyle(Reader& r) {
    if (schema == 100) {
        styleOk = ReadStyleCore(r);
        r.skip_u32(2);
    } else if (schema == 104) {
        styleOk = ReadStyleCore(r);
        r.skip_u32(23);
    } else if (schema == 107 || schema == 108) {
        r.skip_u32(1);
        styleOk = ReadStyleCore(r);
        r.skip_u32(23);
    }
}

bool CQB_FileRadizazWpc_ETagBase::ReadFont(Reader& r, std::wstring* face) {
    r.skip_u32(8);
    // The name runs to its zero byte; only its first bytes are kept.
    std::string name;
    while (r.left() > 0) {
        const char c = static_cast<char>(r.u8());
        if (c == '\0') {
            break;
        }
        if (name.size() < Reader::kMaxFaceBytes) {
            name.push_back(c);
        }
    }
    r.fontFace = cp1252(name);
    if (face != nullptr) {
        *face = r.fontFace;
    }
    r.skip(1);
    r.skip_u32(6);
    return true;
}

namespace {

class CQB_FileRadizazWpc_EPicture : public CQB_FileRadizazWpc_ETagBase {
public:
    using CQB_FileRadizazWpc_ETagBase::CQB_FileRadizazWpc_ETagBase;
    std::uint32_t GetKind() const override { return Reader::kPicture; }
    bool Read(Reader& r) override {
        if (r.depth >= Reader::kMaxDepth) {
            return r.fail("Pictures are nested more than 32 deep.");
        }
        if (r.hooks.BeginGroup != nullptr) {
            r.hooks.BeginGroup(r.hooks.importer);
        }
        const std::uint32_t kind_schema = r.schema[Reader::kPicture];
        if (kind_schema == 100) {
            r.skip_u32(2);
        } else if (kind_schema == 104 || kind_schema == 107) {
            r.skip_u32(3), r.text8(), r.skip_u32(2), r.skip(1), r.skip_u32(3), r.text8(),
                r.skip_u32(2);
        } else {
            return r.fail("A picture of schema " + std::to_string(kind_schema) +
                          " cannot be read.");
        }
        const std::uint32_t c = r.u32();
        if (!r.fits(c, 2, "picture children")) {
            return false;
        }
        ++r.depth;
        for (std::uint32_t i = 0; i < c; ++i) {
            if (!r.ReadObject(this, r.depth)) {
                --r.depth;
                return false;
            }
        }
        --r.depth;
        if (schema != 100) {
            r.skip_u32(1);
        }
        r.skip_u32(5), r.skip(1), r.skip(32), r.skip(1);
        if (r.hooks.EndGroup != nullptr) {
            r.hooks.EndGroup(r.hooks.importer);
        }
        return true;
    }
};

class CQB_FileRadizazWpc_EPath : public CQB_FileRadizazWpc_ETagBase {
public:
    using CQB_FileRadizazWpc_ETagBase::CQB_FileRadizazWpc_ETagBase;
    std::uint32_t GetKind() const override { return Reader::kPath; }
    bool Read(Reader& r) override {
        const auto& h = r.hooks;
        void* me = h.importer;
        if (h.BeginPath != nullptr) {
            h.BeginPath(me);
        }
        ReadFrame(r);
        ReadStyle(r);
        if (!styleOk) {
            return false;
        }
        const std::uint32_t c = r.u32();
        if (!r.fits(c, 4, "path node kinds")) {
            return false;
        }
        std::vector<std::uint32_t> kinds(c);
        for (std::uint32_t& k : kinds) {
            k = r.u32();
        }
        std::uint32_t p = r.u32();
        if (!r.fits(p, 16, "path points")) {
            return false;
        }
        for (const std::uint32_t k : kinds) {
            if (k > 3) {
                r.status = Reader::kBadNodeKind;
                return r.fail("A path node is of an unknown kind.");
            }
            const std::uint32_t need = k <= 1 ? 1 : 3;
            if (p < need) {
                r.status = Reader::kOutOfPoints;
                return r.fail("A path runs out of points.");
            }
            double v[6] = {};
            for (std::uint32_t i = 0; i < 2 * need; ++i) {
                v[i] = r.f64();
                if (!r.coordinate(v[i])) {
                    return false;
                }
            }
            p -= need;
            if (k == 0 && h.MoveTo != nullptr) {
                h.MoveTo(v[0], v[1], me);
            } else if (k == 1 && h.LineTo != nullptr) {
                h.LineTo(v[0], v[1], me);
            } else if (k == 2 && h.CurveTo != nullptr) {
                h.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5], me);
            } else if (k == 3 && h.ArcTo != nullptr) {
                h.ArcTo(v[0], v[1], v[2], v[3], v[4], v[5], me);
            }
        }
        if (h.EndPath != nullptr) {
            h.EndPath(me);
        }
        if (h.SetOutline != nullptr) {
            h.SetOutline(outlineStyle, outlineWidth, outlineColour, me);
        }
        if (h.SetFill != nullptr) {
            h.SetFill(fillStyle, fillColour, me);
        }
        if (fillFlag != 0 && fillKind == 5 && imageReady && h.SetImageFill != nullptr) {
            h.SetImageFill(image, fillParameter, me);
        }
        return true;
    }
};

// Circles and ellipses: the same body, their own style blocks.
class CQB_FileRadizazWpc_ECircle : public CQB_FileRadizazWpc_ETagBase {
public:
    using CQB_FileRadizazWpc_ETagBase::CQB_FileRadizazWpc_ETagBase;
    std::uint32_t GetKind() const override { return Reader::kCircle; }
    void ReadStyle(Reader& r) override {
        if (schema == 100) {
            styleOk = ReadStyleCore(r);
            r.skip_u32(1);
        } else if (schema == 104 || schema == 107 || schema == 108) {
            r.skip_u32(1);
            styleOk = ReadStyleCore(r);
            r.skip_u32(21);
        }
    }
    bool Read(Reader& r) override { return ReadRound(r, r.hooks.AddBoxCircle); }

protected:
    using Hook = void (*)(const CQB_WpcRect&, double, double, double, double, void*);
    bool ReadRound(Reader& r, Hook hook) {
        ReadFrame(r);
        ReadStyle(r);
        if (!styleOk) {
            return false;
        }
        r.skip_u32(1);
        double v[4];
        for (double& x : v) {
            x = r.f64();
        }
        if (!r.coordinate(rect.x0) || !r.coordinate(rect.y0) || !r.coordinate(rect.x1) ||
            !r.coordinate(rect.y1)) {
            return false;
        }
        if (hook != nullptr) {
            hook(rect, v[0], v[1], v[2], v[3], r.hooks.importer);
        }
        return true;
    }
};

class CQB_FileRadizazWpc_EEllipse : public CQB_FileRadizazWpc_ECircle {
public:
    using CQB_FileRadizazWpc_ECircle::CQB_FileRadizazWpc_ECircle;
    std::uint32_t GetKind() const override { return Reader::kEllipse; }
    void ReadStyle(Reader& r) override {
        if (schema == 100) {
            styleOk = ReadStyleCore(r);
            r.skip_u32(1);
        } else if (schema == 104) {
            styleOk = ReadStyleCore(r);
            r.skip_u32(21);
        } else if (schema == 107 || schema == 108) {
            r.skip_u32(1);
            styleOk = ReadStyleCore(r);
            r.skip_u32(22);
        }
    }
    bool Read(Reader& r) override { return ReadRound(r, r.hooks.AddBoxEllipse); }
};

class CQB_FileRadizazWpc_EBitmap : public CQB_FileRadizazWpc_ETagBase {
public:
    using CQB_FileRadizazWpc_ETagBase::CQB_FileRadizazWpc_ETagBase;
    std::uint32_t GetKind() const override { return Reader::kBitmap; }
    bool Read(Reader& r) override {
        r.skip(1), r.skip_u32(2), r.text8(), r.skip(1), r.skip_u32(23);
        const std::uint32_t bits = r.u32();
        const std::uint32_t width = r.u32();
        const std::uint32_t height = r.u32();
        r.skip_u32(7);
        const std::uint32_t packed = r.u32();
        bitmapKept[0] = r.u32();
        bitmapKept[1] = r.u32();
        if (packed != 0) {
            r.skip_u32(1);
            const std::uint32_t n = r.u32();
            if (n > r.left()) {
                return r.fail("A packed picture is longer than the bytes left in the file.");
            }
            r.skip(n);
            // Its bytes are not decoded: a light grey stand-in of its size shows where it was.
            if (width >= 1 && width <= Reader::kMaxSide && height >= 1 &&
                height <= Reader::kMaxSide && std::uint64_t{width} * height <= Reader::kMaxPixels) {
                const std::size_t size = std::size_t{width} * height * 3;
                auto pixels = std::make_unique<std::uint8_t[]>(size);
                std::memset(pixels.get(), 0xD3, size);
                tarnix::core::replace_pixels(image, width, height, 24,
                                             static_cast<std::uint32_t>(size), std::move(pixels));
                image.resolution_x = image.resolution_y = 72;
            } else {
                r.notes.push_back("A packed picture of " + std::to_string(width) + " by " +
                                  std::to_string(height) + " pixels was left out.");
            }
        } else if (!read_pixels(r, image, width, height, bits, false)) {
            return false;
        }
        r.skip_u32(2);
        ReadFrame(r);
        if (!r.coordinate(rect.x0) || !r.coordinate(rect.y0) || !r.coordinate(rect.x1) ||
            !r.coordinate(rect.y1)) {
            return false;
        }
        if (image.pixels != nullptr && r.hooks.AddImage != nullptr) {
            r.hooks.AddImage(image, rect, r.hooks.importer);
        }
        // The picture lives only for the hook call.
        image.FreePixels();
        return true;
    }
};

class CQB_FileRadizazWpc_CPointDrille : public CQB_FileRadizazWpc_ETagBase {
public:
    using CQB_FileRadizazWpc_ETagBase::CQB_FileRadizazWpc_ETagBase;
    std::uint32_t GetKind() const override { return Reader::kPointDrill; }
    bool Read(Reader& r) override {
        ReadFrame(r);
        if (schema == 104 || schema == 107 || schema == 108) {
            r.skip_u32(5);
        }
        if (!r.coordinate(rect.x0) || !r.coordinate(rect.y0) || !r.coordinate(rect.x1) ||
            !r.coordinate(rect.y1)) {
            return false;
        }
        if (r.hooks.AddDrillMark != nullptr) {
            r.hooks.AddDrillMark(rect, r.hooks.importer);
        }
        return true;
    }
};

class CQB_FileRadizazWpc_ETextLine : public CQB_FileRadizazWpc_ETagBase {
public:
    using CQB_FileRadizazWpc_ETagBase::CQB_FileRadizazWpc_ETagBase;
    std::uint32_t GetKind() const override { return Reader::kTextLine; }
    bool Read(Reader& r) override {
        ReadFrame(r);
        ReadStyle(r);
        if (!styleOk) {
            return false;
        }
        r.skip_u32(10), r.skip(1);
        ReadFont(r, nullptr);
        const std::uint32_t n = r.u32();
        if (!r.fits(n, kCharacterMin, "characters")) {
            return false;
        }
        characters.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            CQB_WpcCharacter c;
            r.skip_u32(1);
            ReadFont(r, nullptr);
            c.face = r.text8();
            r.skip_u32(7), r.skip(1);
            c.code = static_cast<std::uint16_t>(r.u32() & 0xFFFF);
            r.skip_u32(4);
            c.rect.x0 = r.u32() / 10000.0;
            c.rect.y0 = r.u32() / 10000.0;
            c.rect.x1 = r.u32() / 10000.0;
            c.rect.y1 = r.u32() / 10000.0;
            r.skip_u32(51), r.skip(4 * 8);
            c.pointSize = r.f64();
            r.skip(3 * 8), r.skip_u32(3);
            if (!std::isfinite(c.pointSize)) {
                c.pointSize = 0;
            }
            characters.push_back(std::move(c));
        }
        r.skip_u32(10), r.text8(), r.skip_u32(6), r.skip(1);
        if (r.hooks.AddTextCharacters != nullptr) {
            r.hooks.AddTextCharacters(characters, r.hooks.importer);
        }
        characters.clear();
        return true;
    }
    std::vector<CQB_WpcCharacter> characters;
};

std::uint32_t kind_of_name(const std::wstring& name) {
    static const wchar_t* const kNames[] = {L"EPicture", L"EPath",        L"ECircle",  L"EEllipse",
                                            L"EBitmap",  L"CPointDrille", L"ETextLine"};
    for (std::uint32_t i = 0; i < 7; ++i) {
        if (name == kNames[i]) {
            return i + 1;
        }
    }
    return Reader::kNone;
}

std::unique_ptr<CQB_FileRadizazWpc_ETagBase> make_tag(std::uint32_t kind, std::uint32_t schema) {
    switch (kind) {
        case Reader::kPicture:
            return std::make_unique<CQB_FileRadizazWpc_EPicture>(schema);
        case Reader::kPath:
            return std::make_unique<CQB_FileRadizazWpc_EPath>(schema);
        case Reader::kCircle:
            return std::make_unique<CQB_FileRadizazWpc_ECircle>(schema);
        case Reader::kEllipse:
            return std::make_unique<CQB_FileRadizazWpc_EEllipse>(schema);
        case Reader::kBitmap:
            return std::make_unique<CQB_FileRadizazWpc_EBitmap>(schema);
        case Reader::kPointDrill:
            return std::make_unique<CQB_FileRadizazWpc_CPointDrille>(schema);
        case Reader::kTextLine:
            return std::make_unique<CQB_FileRadizazWpc_ETextLine>(schema);
        default:
            return nullptr;
    }
}

}  // namespace

CQB_FileRadizazWpc::CQB_FileRadizazWpc() = default;
CQB_FileRadizazWpc::~CQB_FileRadizazWpc() = default;

void CQB_FileRadizazWpc::skip(std::uint64_t n) {
    const std::uint64_t step = std::min<std::uint64_t>(n, in.Remaining());
    if (!in.SeekRelative(static_cast<std::int64_t>(step))) {
        in.Seek(in.GetSize());
    }
}

std::wstring CQB_FileRadizazWpc::text8() {
    const std::uint32_t count = std::min<std::uint32_t>(u8(), left());
    const std::string_view bytes(reinterpret_cast<const char*>(in.Data() + in.GetPosition()),
                                 count);
    std::wstring text = cp1252(bytes);
    skip(count);
    return text;
}

std::wstring CQB_FileRadizazWpc::text16() {
    const std::uint32_t count = std::min<std::uint32_t>(u16(), left());
    const std::string_view bytes(reinterpret_cast<const char*>(in.Data() + in.GetPosition()),
                                 count);
    std::wstring text = cp1252(bytes);
    skip(count);
    return text;
}

bool CQB_FileRadizazWpc::fits(std::uint64_t count, std::uint64_t each, const char* what) {
    if (count * each > left()) {
        return fail(std::string("The file claims more ") + what + " than it has bytes for.");
    }
    return true;
}

bool CQB_FileRadizazWpc::fail(std::string reason) {
    if (failure.empty()) {
        failure = std::move(reason);
    }
    return false;
}

bool CQB_FileRadizazWpc::coordinate(double v) {
    if (!(std::fabs(v) <= kMaxCoordinate)) {
        return fail("A coordinate of the file lies outside the range a design can hold.");
    }
    return true;
}

bool CQB_FileRadizazWpc::ReadObject(CQB_FileRadizazWpc_ETagBase* parent, int level) {
    const std::uint16_t tag = u16();
    std::uint32_t kind = kNone;
    std::uint32_t tag_schema = 0;
    if (tag == 0xFFFF) {
        if (++class_records_ > kMaxClassRecords) {
            return fail("The file holds more than 10,000 class records.");
        }
        tag_schema = u16();
        const std::wstring name = text16();
        kind = kind_of_name(name);
        // A nested picture only comes as a reference to a known picture class.
        if (kind == kNone || (parent != nullptr && kind == kPicture)) {
            return fail("The file holds an object of an unknown class.");
        }
        schema[kind] = tag_schema;
    } else {
        const auto found = classMap.find(tag & 0x7FFFu);
        if (found == classMap.end()) {
            if (parent == nullptr) {
                return fail("The file refers to a class it has not described.");
            }
            // Passed over inside a picture: it still counts as one of its children.
            return true;
        }
        kind = found->second;
        tag_schema = schema[kind];
    }
    std::unique_ptr<CQB_FileRadizazWpc_ETagBase> owned = make_tag(kind, tag_schema);
    CQB_FileRadizazWpc_ETagBase* made = owned.get();
    if (parent != nullptr) {
        parent->AddChild(std::move(owned));
    } else {
        top_.push_back(std::move(owned));
    }
    ++objectCount;
    const bool known = std::any_of(classMap.begin(), classMap.end(),
                                   [kind](const auto& entry) { return entry.second == kind; });
    if (!known) {
        classMap.emplace(objectCount + static_cast<std::uint32_t>(classMap.size()), kind);
    }
    depth = level;
    return made->Read(*this);
}

bool CQB_FileRadizazWpc::read_document() {
    headerValue = u32();
    skip_u32(1), text8(), skip_u32(1);
    header.value = u32();
    header.a = f64();
    header.b = f64();
    header.flag = u8();
    skip_u32(1);
    const std::uint32_t k = u32();
    if (k > 1) {
        return fail("The file's document record is not one this reader knows.");
    }
    skip_u32(1);
    for (std::uint32_t i = 0; i < 1 - k; ++i) {
        skip(8), skip_u32(1), text8(), text8(), skip(8);
    }
    skip(1), skip(8);
    header.text1 = text8();
    text8();
    skip(5);
    header.text2 = text8();
    skip_u32(7), skip(3);
    const std::uint16_t n = u16();
    if (!fits(n, 2, "objects")) {
        return false;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!ReadObject(nullptr, 0)) {
            return false;
        }
    }
    skip_u32(2);
    return true;
}

bool CQB_FileRadizazWpc::ReadBytes(const std::uint8_t* data, std::size_t size) {
    status = kOk;
    failure.clear();
    notes.clear();
    if (size > kMaxFileBytes) {
        return fail("The file is larger than 64 MiB.");
    }
    // The reader only reads; it borrows the bytes.
    in.OpenMemory(const_cast<std::uint8_t*>(data), static_cast<std::uint32_t>(size),
                  CQB_BitReader::kBorrowed);
    return read_document();
}

bool CQB_FileRadizazWpc::Read(const CQB_FilePath& path) {
    failure.clear();
    const std::string name = path.GetPathUtf8();
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    if (path.IsEmpty() || error) {
        status = kCannotOpen;
        return fail("The file " + name + " could not be opened.");
    }
    if (size > kMaxFileBytes) {
        return fail("The file is larger than 64 MiB.");
    }
    std::uint32_t read = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(read, kMaxFileBytes);
    if (bytes == nullptr) {
        status = kCannotOpen;
        return fail("The file " + name + " could not be read.");
    }
    return ReadBytes(bytes.get(), read);
}
