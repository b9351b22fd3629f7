// Colour spaces of a page being read: loading them from PDF objects and turning colour
// operands into the RGB the importer receives.
#include "formats/pdf/pdf_color_space.h"

#include <lcms2.h>
// lcms2 defines these as macros; the Win32 stand-in a batch neighbour includes declares them.
#undef TRUE
#undef FALSE

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "formats/pdf/pdf_function.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

using tarnix::pdf::dictionary_entry;
using tarnix::pdf::finite_or_zero;
using tarnix::pdf::is_number;
using tarnix::pdf::name_text;
using tarnix::pdf::read_numbers;
using tarnix::pdf::resolve_object;

namespace {

double unit(double v) {
    if (!(v > 0)) {
        return 0;
    }
    return v < 1 ? v : 1;
}

// The n topmost operands as reals, deepest first, removed; false (nothing removed) when fewer
// are there or one is no number.
bool take(CQB_PdfColorSpace::Operands& operands, std::size_t n, double* out) {
    if (operands.size() < n) {
        return false;
    }
    const std::size_t base = operands.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_number(operands[base + i])) {
            return false;
        }
        out[i] = finite_or_zero(operands[base + i].GetReal());
    }
    operands.erase(operands.end() - static_cast<std::ptrdiff_t>(n), operands.end());
    return true;
}

void set_cmyk(CQB_Color& color, double c, double m, double y, double k) {
    color.SetCmyk(unit(c), unit(m), unit(y), unit(k));
    color.model = CQB_Color::kModelCmyk;
    CmykToRgb(color.cyan, color.magenta, color.yellow, color.black, color.red, color.green,
              color.blue);
}

void rgb_of(const CQB_Color& color, double& r, double& g, double& b) {
    if (color.model == CQB_Color::kModelCmyk) {
        CmykToRgb(color.cyan, color.magenta, color.yellow, color.black, r, g, b);
    } else {
        r = color.red;
        g = color.green;
        b = color.blue;
    }
}

std::uint32_t pack(double r, double g, double b) {
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(unit(v) * 255)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

std::uint32_t cmyk_entry(const unsigned char* p) {
    double r = 0, g = 0, b = 0;
    CmykToRgb(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0, r, g, b);
    return pack(r, g, b);
}

// The bytes of a lookup string or stream, at most `limit`; longer data is cut there.
std::string lookup_bytes(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document,
                         std::size_t limit) {
    // The decoder drops a whole piece that passes its bound, so it gets room for one more.
    constexpr std::size_t kSlack = std::size_t{64} << 10;
    PoDoFo::PdfObject* resolved = resolve_object(object, document);
    if (resolved == nullptr) {
        return {};
    }
    if (resolved->IsString() || resolved->IsHexString()) {
        const PoDoFo::PdfString& s = resolved->GetString();
        if (!s.IsValid()) {
            return {};
        }
        return std::string(s.GetString(), std::min<std::size_t>(s.GetLength(), limit));
    }
    std::string bytes;
    if (resolved->HasStream()) {
        tarnix::pdf::decode_stream(*resolved, bytes, limit + kSlack);
        bytes.resize(std::min(bytes.size(), limit));
    }
    return bytes;
}

// PoDoFo's errors while reading count as a malformed space.
template <typename Read>
bool without_errors(Read&& read) {
    try {
        return read();
    } catch (const PoDoFo::PdfError&) {
        return false;
    }
}

}  // namespace

void CQB_PdfSpotColorant::SetFromName(const std::string& text) {
    name = text;
    std::string key;
    std::string value;
    bool in_value = false;
    char last = 0;
    double cmyk[4] = {color.cyan, color.magenta, color.yellow, color.black};
    double rgb[3] = {color.red, color.green, color.blue};
    // The terminating zero is scanned too; it is no white space, so a last pair without a
    // blank after it is not applied.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!in_value) {
            if (blank) {
                continue;
            }
            if (c == '=') {
                in_value = true;
            } else if (c != '\0') {
                key.push_back(c);
            }
            continue;
        }
        if (!blank) {
            value.push_back(c);
            continue;
        }
        int percent = 0;
        std::from_chars(value.data(), value.data() + value.size(), percent);
        const double v = percent / 100.0;
        if (key.size() == 1) {
            const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
            const char* at = std::strchr("CMYKRGB", k);
            if (k != '\0' && at != nullptr) {
                const auto slot = at - "CMYKRGB";
                if (slot < 4) {
                    cmyk[slot] = v;
                } else {
                    rgb[slot - 4] = v;
                }
                last = k;
            }
        }
        key.clear();
        value.clear();
        in_value = false;
    }
    if (last == 'R' || last == 'G' || last == 'B') {
        color.SetRgb(rgb[0], rgb[1], rgb[2]);
        color.model = CQB_Color::kModelRgb;
    } else {
        set_cmyk(color, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
    }
}

CQB_PdfColorSpace::CQB_PdfColorSpace(CQB_PdfImportContext* owner, std::int32_t use)
    : usage(use), context(owner) {}

CQB_PdfColorSpace::~CQB_PdfColorSpace() = default;

CQB_PdfColorSpace& CQB_PdfColorSpace::CopyFrom(const CQB_PdfColorSpace& other) {
    if (&other == this) {
        return *this;
    }
    color = other.color;
    family = other.family;
    deviceModel = other.deviceModel;
    cieKind = other.cieKind;
    specialKind = other.specialKind;
    paletteSize = other.paletteSize;
    palette = other.palette;
    componentCount = other.componentCount;
    profiles = other.profiles;
    colorantKinds = other.colorantKinds;
    tintAsGray = other.tintAsGray;
    scratchColor = other.scratchColor;
    whitePoint = other.whitePoint;
    blackPoint = other.blackPoint;
    labRange = other.labRange;
    hasWhitePoint = other.hasWhitePoint;
    name = other.name;
    filterName = other.filterName;
    colorantName = other.colorantName;
    tintC0 = other.tintC0;
    tintC1 = other.tintC1;
    tintExponent = other.tintExponent;
    ClearSpotColorants();
    for (const auto& [position, spot] : other.spotColorants) {
        spotColorants[position] = std::make_unique<CQB_PdfSpotColorant>(*spot);
    }
    alternate.reset();
    if (other.alternate != nullptr) {
        alternate = std::make_unique<CQB_PdfColorSpace>(context, usage);
        alternate->CopyFrom(*other.alternate);
    }
    return *this;
}

void CQB_PdfColorSpace::SetDeviceRgb(double r, double g, double b) {
    family = kFamilyDevice;
    deviceModel = kModelRgb;
    color.SetRgb(r, g, b);
    color.model = CQB_Color::kModelRgb;
}

void CQB_PdfColorSpace::ClearSpotColorants() {
    spotColorants.clear();
}

bool CQB_PdfColorSpace::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document) {
    return without_errors([&] { return load(object, document, 0); });
}

bool CQB_PdfColorSpace::LoadByName(const std::string& text, PoDoFo::PdfVecObjects* document,
                                   const CQB_PdfNamedColorSpaces* namedSpaces) {
    return without_errors([&] { return load_by_name(text, document, namedSpaces, 0); });
}

bool CQB_PdfColorSpace::LoadIccBased(const PoDoFo::PdfArray& array,
                                     PoDoFo::PdfVecObjects* document) {
    family = kFamilyCie;
    cieKind = kCieIccBased;
    return without_errors([&] { return load_icc(array, document, 0); });
}

bool CQB_PdfColorSpace::LoadIndexed(const PoDoFo::PdfArray& array,
                                    PoDoFo::PdfVecObjects* document) {
    family = kFamilySpecial;
    specialKind = kSpecialIndexed;
    return without_errors([&] { return load_indexed(array, document, 0); });
}

bool CQB_PdfColorSpace::LoadSeparation(const PoDoFo::PdfArray& array,
                                       PoDoFo::PdfVecObjects* document) {
    family = kFamilySpecial;
    specialKind = kSpecialSeparation;
    return without_errors([&] { return load_separation(array, document, 0); });
}

// Dictionaries of one entry are unwrapped and references resolved in place; every other
// nesting (alternates, bases, resource names) goes one level deeper, so a space that names
// itself stops at kMaxNesting.
bool CQB_PdfColorSpace::load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document,
                             int depth) {
    for (;; ++depth) {
        if (object == nullptr || depth > kMaxNesting) {
            return false;
        }
        colorantKinds.clear();
        ClearSpotColorants();
        if (object->IsDictionary()) {
            const PoDoFo::TKeyMap& keys = object->GetDictionary().GetKeys();
            if (keys.size() != 1) {
                return false;
            }
            name = keys.begin()->first.GetName();
            object = keys.begin()->second;
            continue;
        }
        if (object->IsReference()) {
            object = resolve_object(object, document);
            continue;
        }
        break;
    }
    if (object->IsName()) {
        return load_by_name(object->GetName().GetName(), document, nullptr, depth + 1);
    }
    if (!object->IsArray() || object->GetArray().empty()) {
        return false;
    }
    // Copied: resolving an element may load objects and move the array's storage.
    const PoDoFo::PdfArray array = object->GetArray();
    const std::string kind = name_text(array[0]);
    if (kind == "DeviceN") {
        family = kFamilySpecial;
        specialKind = kSpecialDeviceN;
        PoDoFo::PdfObject* names =
            array.size() > 1 ? resolve_object(const_cast<PoDoFo::PdfObject*>(&array[1]), document)
                             : nullptr;
        if (names == nullptr || !names->IsArray() || names->GetArray().size() > kMaxColorants) {
            return false;
        }
        std::int32_t position = 0;
        for (const PoDoFo::PdfObject& item : names->GetArray()) {
            const std::string colorant = name_text(item);
            static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
            const auto* found = std::find(std::begin(kProcess), std::end(kProcess), colorant);
            if (item.IsName() && found != std::end(kProcess)) {
                AddColorantKind(static_cast<std::int32_t>(found - std::begin(kProcess)));
            } else {
                AddColorantKind(kColorantOther);
                auto spot = std::make_unique<CQB_PdfSpotColorant>();
                spot->SetFromName(colorant);
                spotColorants[position] = std::move(spot);
            }
            ++position;
        }
        return true;
    }
    if (kind == "ICCBased") {
        family = kFamilyCie;
        cieKind = kCieIccBased;
        return load_icc(array, document, depth);
    }
    if (kind == "Indexed") {
        family = kFamilySpecial;
        specialKind = kSpecialIndexed;
        return load_indexed(array, document, depth);
    }
    if (kind == "Pattern") {
        family = kFamilySpecial;
        specialKind = kSpecialPattern;
        // Uncoloured patterns take their components in the base space; RGB unless a device
        // base says otherwise.
        deviceModel = kModelRgb;
        CQB_PdfColorSpace base(context, usage);
        if (array.size() > 1 &&
            base.load(const_cast<PoDoFo::PdfObject*>(&array[1]), document, depth + 1) &&
            base.family == kFamilyDevice && base.deviceModel != kModelCmyk) {
            deviceModel = base.deviceModel;
        }
        return true;
    }
    if (kind == "Separation") {
        family = kFamilySpecial;
        specialKind = kSpecialSeparation;
        return load_separation(array, document, depth);
    }
    // Calibrated spaces are shown through their device counterparts rather than as black.
    if (kind == "CalGray" || kind == "CalRGB") {
        family = kFamilyDevice;
        deviceModel = kind == "CalGray" ? kModelGray : kModelRgb;
        return true;
    }
    return false;
}

bool CQB_PdfColorSpace::load_by_name(const std::string& text, PoDoFo::PdfVecObjects* document,
                                     const CQB_PdfNamedColorSpaces* namedSpaces, int depth) {
    static const char* const kDevice[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK"};
    for (std::int32_t i = 0; i < 3; ++i) {
        if (text == kDevice[i]) {
            family = kFamilyDevice;
            deviceModel = kModelGray + i;
            return true;
        }
    }
    if (text == "Pattern") {
        family = kFamilySpecial;
        specialKind = kSpecialPattern;
        deviceModel = kModelNone;
        return true;
    }
    if (depth > kMaxNesting) {
        return false;
    }
    if (context != nullptr) {
        if (PoDoFo::PdfObject* entry =
                context->resourceStack.FindColorSpace(PoDoFo::PdfName(text), document)) {
            return load_entry(entry, document, depth);
        }
    }
    if (namedSpaces != nullptr) {
        const auto found = namedSpaces->find(text);
        if (found != namedSpaces->end() && found->second != nullptr) {
            CopyFrom(*found->second);
            return true;
        }
    }
    return false;
}

// A page names the same resource again and again: each entry is loaded once and later
// selections copy it. Only selections made by the content itself (depth 0) use the cache, since a
// nested load may stop at the nesting bound where a direct one would not.
bool CQB_PdfColorSpace::load_entry(PoDoFo::PdfObject* entry, PoDoFo::PdfVecObjects* document,
                                   int depth) {
    if (depth > 0) {
        return load(entry, document, depth + 1);
    }
    auto& cache = context->colorSpaces;
    const auto found = cache.find(entry);
    if (found != cache.end()) {
        CopyFrom(*found->second.second);
        return found->second.first;
    }
    const bool loaded = load(entry, document, depth + 1);
    if (cache.size() < CQB_PdfImportContext::kMaxColorSpaces) {
        auto copy = std::make_unique<CQB_PdfColorSpace>(context, usage);
        copy->CopyFrom(*this);
        cache.emplace(entry, std::make_pair(loaded, std::move(copy)));
    }
    return loaded;
}

std::shared_ptr<CQB_IccProfileSet> CQB_PdfColorSpace::open_profile(PoDoFo::PdfObject* stream,
                                                                    int kind) {
    const auto key = std::make_pair(static_cast<const PoDoFo::PdfObject*>(stream), kind);
    if (context != nullptr) {
        const auto found = context->iccProfiles.find(key);
        if (found != context->iccProfiles.end()) {
            return found->second;
        }
    }
    auto set = std::make_shared<CQB_IccProfileSet>();
    std::string bytes;
    bool whole = false;
    try {
        whole = tarnix::pdf::decode_stream(*stream, bytes, kMaxIccProfileBytes);
    } catch (const PoDoFo::PdfError&) {
        whole = false;
    }
    if (whole && !bytes.empty()) {
        set->input = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    }
    set->CreateTransform(kind);
    if (context != nullptr &&
        context->iccProfiles.size() < CQB_PdfImportContext::kMaxIccProfiles) {
        context->iccProfiles.emplace(key, set);
    }
    return set;
}

bool CQB_PdfColorSpace::load_icc(const PoDoFo::PdfArray& array, PoDoFo::PdfVecObjects* document,
                                 int depth) {
    if (array.size() < 2) {
        return false;
    }
    PoDoFo::PdfObject* stream =
        resolve_object(const_cast<PoDoFo::PdfObject*>(&array[1]), document);
    if (stream == nullptr || !stream->IsDictionary()) {
        return false;
    }
    const PoDoFo::PdfObject* n = dictionary_entry(stream, "N", document);
    if (n == nullptr || !n->IsNumber()) {
        return false;
    }
    const std::int64_t count = n->GetNumber();
    if (count != 1 && count != 3 && count != 4) {
        return false;
    }
    componentCount = static_cast<std::int32_t>(count);
    if (PoDoFo::PdfObject* alt = dictionary_entry(stream, "Alternate", document)) {
        auto space = std::make_unique<CQB_PdfColorSpace>(context, usage);
        if (space->load(alt, document, depth + 1)) {
            alternate = std::move(space);
        }
    }
    if (const PoDoFo::PdfObject* filter = dictionary_entry(stream, "Filter", document)) {
        filterName = name_text(*filter);
    }
    profiles = open_profile(stream, count == 1 ? 0 : count == 3 ? 1 : 2);
    return true;
}

bool CQB_PdfColorSpace::load_indexed(const PoDoFo::PdfArray& array,
                                     PoDoFo::PdfVecObjects* document, int depth) {
    if (array.size() != 4 || !is_number(array[2])) {
        return false;
    }
    const double hival = array[2].GetReal();
    if (!(hival >= 0 && hival <= kMaxHival)) {
        return false;
    }
    CQB_PdfColorSpace base(context, usage);
    const bool based = base.load(const_cast<PoDoFo::PdfObject*>(&array[1]), document, depth + 1);
    paletteSize = static_cast<std::int32_t>(hival) + 1;
    // Entries the lookup data does not reach stay black.
    palette.assign(static_cast<std::size_t>(paletteSize), 0);
    std::int32_t model = kModelNone;
    if (based && base.family == kFamilyCie && base.cieKind == kCieIccBased) {
        model = base.componentCount == 4 ? kModelCmyk
                : base.componentCount == 3 ? kModelRgb
                                           : kModelGray;
    } else if (based && base.family == kFamilyDevice) {
        model = base.deviceModel;
    } else if (paletteSize == 1) {
        model = kModelGray;
    } else {
        return false;
    }
    deviceModel = model;
    const std::size_t width = model == kModelCmyk ? 4 : model == kModelRgb ? 3 : 1;
    const std::string bytes = lookup_bytes(const_cast<PoDoFo::PdfObject*>(&array[3]), document,
                                           width * static_cast<std::size_t>(paletteSize));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t entries = std::min(bytes.size() / width, palette.size());
    for (std::size_t i = 0; i < entries; ++i, p += width) {
        if (model == kModelCmyk) {
            palette[i] = cmyk_entry(p);
        } else if (model == kModelRgb) {
            palette[i] = p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16;
        } else {
            palette[i] = p[0] * 0x010101u;
        }
    }
    return true;
}

bool CQB_PdfColorSpace::load_separation(const PoDoFo::PdfArray& array,
                                        PoDoFo::PdfVecObjects* document, int depth) {
    if (array.size() < 4) {
        return false;
    }
    colorantName = name_text(array[1]);
    PoDoFo::PdfObject* alt = resolve_object(const_cast<PoDoFo::PdfObject*>(&array[2]), document);
    if (alt != nullptr && alt->IsArray() && !alt->GetArray().empty() &&
        name_text(alt->GetArray()[0]) == "Lab") {
        cieKind = kCieLab;
        PoDoFo::PdfObject* lab =
            alt->GetArray().size() > 1
                ? resolve_object(const_cast<PoDoFo::PdfObject*>(&alt->GetArray()[1]), document)
                : nullptr;
        std::vector<double> v;
        if (read_numbers(dictionary_entry(lab, "WhitePoint", document), document, 3, v) &&
            v.size() == 3) {
            std::copy(v.begin(), v.end(), whitePoint.begin());
            hasWhitePoint = true;
        }
        if (read_numbers(dictionary_entry(lab, "BlackPoint", document), document, 3, v) &&
            v.size() == 3) {
            std::copy(v.begin(), v.end(), blackPoint.begin());
        }
        if (read_numbers(dictionary_entry(lab, "Range", document), document, 4, v) &&
            v.size() == 4) {
            std::copy(v.begin(), v.end(), labRange.begin());
        }
    } else if (alt != nullptr) {
        CQB_PdfColorSpace space(context, usage);
        if (space.load(alt, document, depth + 1)) {
            if (space.family == kFamilyDevice) {
                deviceModel = space.deviceModel;
            } else if (space.family == kFamilyCie && space.cieKind == kCieIccBased) {
                deviceModel = space.componentCount == 4 ? kModelCmyk
                              : space.componentCount == 3 ? kModelRgb
                                                          : kModelGray;
            }
        }
    }
    PoDoFo::PdfObject* tint = resolve_object(const_cast<PoDoFo::PdfObject*>(&array[3]), document);
    if (tint != nullptr && tint->IsDictionary()) {
        std::vector<double> v;
        if (read_numbers(dictionary_entry(tint, "C0", document), document,
                         CQB_PDFParser_Function::kMaxC, v)) {
            tintC0 = v;
        }
        if (read_numbers(dictionary_entry(tint, "C1", document), document,
                         CQB_PDFParser_Function::kMaxC, v)) {
            tintC1 = v;
        }
        if (const PoDoFo::PdfObject* n = dictionary_entry(tint, "N", document);
            n != nullptr && is_number(*n)) {
            tintExponent = n->GetReal();
        }
        // The full tint is the tint transform at 1.
        if (auto function = CQB_PDFParser_Function::Create(tint, document, context)) {
            const double full = 1;
            std::vector<double> outputs;
            function->Evaluate(&full, outputs);
            if (set_full_tint(outputs)) {
                return true;
            }
        }
    }
    if (set_full_tint(tintC1)) {
        return true;
    }
    tintAsGray = true;
    color = CQB_Color();
    color.SetRgb(0, 0, 0);
    return true;
}

bool CQB_PdfColorSpace::set_full_tint(const std::vector<double>& values) {
    if (deviceModel == kModelCmyk && values.size() == 4) {
        set_cmyk(color, values[0], values[1], values[2], values[3]);
        return true;
    }
    if (cieKind == kCieLab && hasWhitePoint && values.size() >= 3) {
        set_lab(values[0], values[1], values[2]);
        return true;
    }
    if (deviceModel == kModelRgb && values.size() == 3) {
        color.SetRgb(values[0], values[1], values[2]);
        color.model = CQB_Color::kModelRgb;
        return true;
    }
    if (deviceModel == kModelGray && values.size() == 1) {
        color.SetRgb(values[0], values[0], values[0]);
        color.model = CQB_Color::kModelRgb;
        return true;
    }
    return false;
}

// CIE L*a*b* to XYZ under the space's white point, then to linear sRGB and its transfer curve.
void CQB_PdfColorSpace::set_lab(double l, double a, double b) {
    const double fy = (l + 16) / 116;
    double f[3] = {fy + a / 500, fy, fy - b / 200};
    for (double& t : f) {
        const double cube = t * t * t;
        t = cube > 0.008856 ? cube : (t - 16.0 / 116) / 7.787;
    }
    const double x = f[0] * whitePoint[0];
    const double y = f[1] * whitePoint[1];
    const double z = f[2] * whitePoint[2];
    double rgb[3] = {3.240479 * x - 1.537150 * y - 0.498535 * z,
                     -0.969256 * x + 1.875992 * y + 0.041556 * z,
                     0.055648 * x - 0.204043 * y + 1.057311 * z};
    for (double& v : rgb) {
        v = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
        v = finite_or_zero(v);
    }
    scratchColor.SetRgb(rgb[0], rgb[1], rgb[2]);
    scratchColor.model = CQB_Color::kModelRgb;
    color = scratchColor;
}

void CQB_PdfColorSpace::Report() {
    if (context == nullptr || context->OpenText() != nullptr) {
        return;
    }
    auto* callback = usage == kUsageStroke ? context->callbacks.onStrokeRgb
                     : usage == kUsageFill ? context->callbacks.onFillRgb
                                           : nullptr;
    if (callback == nullptr) {
        return;
    }
    double r = 0, g = 0, b = 0;
    rgb_of(color, r, g, b);
    callback(r, g, b, context->userData);
}

bool CQB_PdfColorSpace::read_device(Operands& operands) {
    double v[4];
    switch (deviceModel) {
        case kModelGray:
            if (!take(operands, 1, v)) {
                return false;
            }
            color.SetRgb(v[0], v[0], v[0]);
            color.model = CQB_Color::kModelRgb;
            return true;
        case kModelRgb:
            if (!take(operands, 3, v)) {
                return false;
            }
            color.SetRgb(v[0], v[1], v[2]);
            color.model = CQB_Color::kModelRgb;
            return true;
        case kModelCmyk:
            if (!take(operands, 4, v)) {
                return false;
            }
            set_cmyk(color, v[0], v[1], v[2], v[3]);
            return true;
        default:
            return false;
    }
}

bool CQB_PdfColorSpace::SetDeviceColor(Operands& operands) {
    if (!read_device(operands)) {
        return false;
    }
    Report();
    return true;
}

bool CQB_PdfColorSpace::SetColorThroughAlternate(Operands& operands) {
    if (family != kFamilyCie || cieKind != kCieIccBased) {
        return false;
    }
    if (alternate == nullptr || alternate->family != kFamilyDevice) {
        // Without a device alternate the profile itself converts.
        return SetIccColor(operands);
    }
    if (!alternate->read_device(operands)) {
        return false;
    }
    color = alternate->color;
    Report();
    return true;
}

bool CQB_PdfColorSpace::SetIccColor(Operands& operands) {
    if (family != kFamilyCie || cieKind != kCieIccBased) {
        return false;
    }
    double v[4];
    std::uint8_t in[4] = {};
    switch (componentCount) {
        case 3:
            if (!take(operands, 3, v)) {
                return false;
            }
            color.SetRgb(v[0], v[1], v[2]);
            color.model = CQB_Color::kModelRgb;
            for (int i = 0; i < 3; ++i) {
                in[i] = static_cast<std::uint8_t>(unit(v[i]) * 255);
            }
            break;
        case 4:
            if (!take(operands, 4, v)) {
                // What the operator leaves without its four operands.
                color.SetRgb(0, 1, 0);
                color.model = CQB_Color::kModelRgb;
                Report();
                return false;
            }
            set_cmyk(color, v[0], v[1], v[2], v[3]);
            in[0] = static_cast<std::uint8_t>(color.cyan * 255);
            in[1] = static_cast<std::uint8_t>(color.magenta * 255);
            in[2] = static_cast<std::uint8_t>(color.yellow * 255);
            in[3] = static_cast<std::uint8_t>(color.black * 255);
            break;
        case 1:
            if (!take(operands, 1, v)) {
                return false;
            }
            color.SetRgb(v[0], v[0], v[0]);
            color.model = CQB_Color::kModelRgb;
            in[0] = static_cast<std::uint8_t>(unit(v[0]) * 255);
            break;
        default:
            return false;
    }
    double r = 0, g = 0, b = 0;
    std::uint8_t out[3] = {};
    if (profiles != nullptr && profiles->Convert(in, out, 1)) {
        r = out[0] / 255.0;
        g = out[1] / 255.0;
        b = out[2] / 255.0;
    } else {
        rgb_of(color, r, g, b);
    }
    color.SetRgb(r, g, b);
    color.model = CQB_Color::kModelRgb;
    Report();
    return true;
}

bool CQB_PdfColorSpace::SetPatternColor(Operands& operands, PoDoFo::PdfVecObjects* document) {
    if (operands.empty()) {
        return false;
    }
    const PoDoFo::PdfVariant& top = operands.back();
    if (top.IsName()) {
        PoDoFo::PdfObject* object = nullptr;
        if (context != nullptr) {
            object = context->Resolve(context->resourceStack.FindPattern(top.GetName(), document));
        }
        operands.pop_back();
        if (object == nullptr) {
            return false;
        }
        auto pattern = std::make_unique<CQB_PdfTilingPattern>(context);
        if (!pattern->Load(object, document)) {
            return false;
        }
        // The client takes the pattern.
        if (usage == kUsageFill && context->callbacks.onPatternFill != nullptr) {
            context->callbacks.onPatternFill(pattern.release(), context->userData);
        }
        return true;
    }
    if (!is_number(top)) {
        operands.pop_back();
        return false;
    }
    if (usage != kUsageFill || context == nullptr || context->callbacks.onFillRgb == nullptr ||
        context->OpenText() != nullptr) {
        return true;
    }
    auto* report = context->callbacks.onFillRgb;
    if (deviceModel == kModelGray) {
        const double g = finite_or_zero(top.GetReal());
        operands.pop_back();
        report(g, g, g, context->userData);
    } else if (deviceModel == kModelRgb && operands.size() >= 3) {
        // Green or red that is no number counts as 0 and stays on the stack.
        double c[3] = {0, 0, 0};
        for (int i = 2; i >= 0; --i) {
            if (operands.empty() || !is_number(operands.back())) {
                break;
            }
            c[i] = finite_or_zero(operands.back().GetReal());
            operands.pop_back();
        }
        report(c[0], c[1], c[2], context->userData);
    }
    return true;
}

std::uint32_t CQB_PdfColorSpace::PaletteEntry(std::int64_t index) const {
    if (palette.empty()) {
        return 0;
    }
    const auto last = static_cast<std::int64_t>(palette.size()) - 1;
    return palette[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, last))];
}

bool CQB_PdfColorSpace::SetIndexedColor(Operands& operands) {
    double v = 0;
    if (specialKind != kSpecialIndexed || !take(operands, 1, &v)) {
        return false;
    }
    // Indices above hival take the last entry.
    const double index = std::clamp(std::trunc(v), 0.0, static_cast<double>(kMaxHival));
    color = CQB_Color::FromColorRef(PaletteEntry(static_cast<std::int64_t>(index)));
    Report();
    return true;
}

CQB_Color CQB_PdfColorSpace::TintedColor(double tint) const {
    const double t = std::isnan(tint) ? 1 : unit(tint);
    CQB_Color out;
    if (tintAsGray) {
        out.SetRgb(1 - t, 1 - t, 1 - t);
        out.model = CQB_Color::kModelRgb;
        return out;
    }
    if (t >= 1) {
        return color;
    }
    double c = 0, m = 0, y = 0, k = 0;
    if (color.model == CQB_Color::kModelCmyk) {
        c = color.cyan;
        m = color.magenta;
        y = color.yellow;
        k = color.black;
    } else {
        RgbToCmyk(color.red, color.green, color.blue, c, m, y, k);
    }
    set_cmyk(out, c * t, m * t, y * t, k * t);
    return out;
}

bool CQB_PdfColorSpace::SetSeparationTint(Operands& operands) {
    if (specialKind != kSpecialSeparation) {
        return false;
    }
    double t = 1;
    if (!operands.empty() && is_number(operands.back())) {
        take(operands, 1, &t);
    }
    const CQB_Color full = color;
    color = TintedColor(t);
    Report();
    color = full;
    return true;
}

bool CQB_PdfColorSpace::SetColorN(Operands& operands, PoDoFo::PdfVecObjects* document) {
    if (family == kFamilyDevice) {
        return SetDeviceColor(operands);
    }
    if (family == kFamilyCie) {
        return SetIccColor(operands);
    }
    if (family == kFamilySpecial) {
        switch (specialKind) {
            case kSpecialPattern:
                return SetPatternColor(operands, document);
            case kSpecialIndexed:
                return SetIndexedColor(operands);
            case kSpecialSeparation:
                return SetSeparationTint(operands);
            default:
                break;
        }
    }
    // DeviceN and unset spaces keep their colour; the operator still shows it.
    Report();
    return false;
}

void CQB_PdfColorSpace::ApplyColorOperator(Operands& operands, PoDoFo::PdfVecObjects* document,
                                           bool n) {
    if (n) {
        SetColorN(operands, document);
        return;
    }
    if (family == kFamilyDevice) {
        SetDeviceColor(operands);
    } else if (family == kFamilyCie) {
        SetColorThroughAlternate(operands);
    } else if (family == kFamilySpecial && specialKind == kSpecialPattern) {
        // A pattern is chosen by scn only.
    } else {
        SetColorN(operands, document);
    }
}

void CQB_PdfColorSpace::AddColorantKind(std::int32_t kind) {
    colorantKinds.push_back(kind);
}

void CQB_PdfColorSpace::SetComponent(double value, std::int32_t index) {
    auto set_cmyk_component = [this, value](std::int32_t i) {
        double* c[4] = {&color.cyan, &color.magenta, &color.yellow, &color.black};
        if (i >= 0 && i < 4) {
            *c[i] = value;
            color.model = CQB_Color::kModelCmyk;
        }
    };
    auto set_rgb_component = [this, value](std::int32_t i) {
        double* c[3] = {&color.red, &color.green, &color.blue};
        if (i >= 0 && i < 3) {
            *c[i] = value;
            color.model = CQB_Color::kModelRgb;
        }
    };
    if (family == kFamilyDevice) {
        if (deviceModel == kModelRgb) {
            set_rgb_component(index);
        } else if (deviceModel == kModelGray) {
            color.SetRgb(value, value, value);
            color.model = CQB_Color::kModelRgb;
        } else if (deviceModel == kModelCmyk) {
            set_cmyk_component(index);
        }
    } else if (family == kFamilyCie) {
        if (componentCount == 4) {
            set_cmyk_component(index);
        } else if (componentCount == 3) {
            set_rgb_component(index);
        }
    } else if (family == kFamilySpecial && specialKind == kSpecialDeviceN && index >= 0 &&
               static_cast<std::size_t>(index) < colorantKinds.size()) {
        set_cmyk_component(colorantKinds[static_cast<std::size_t>(index)]);
    }
}
