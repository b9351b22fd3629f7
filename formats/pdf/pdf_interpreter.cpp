// The content-stream interpreter: operators of a page, form or cell turned into callbacks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/text/color.h"
#include "formats/pdf/pdf_image.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_shading.h"

// Operators read their operands from the top of the frame's stack and the stack is emptied
// after every operator, as PDF defines, so operands an unknown operator left behind never
// reach a later one. An operator with fewer operands than it reads is skipped.
class CQB_PdfContentInterpreter {
public:
    // Open text objects and save levels beyond these are malformed content; the operators
    // that would open more are skipped.
    static constexpr std::size_t kMaxOpenText = 256;
    static constexpr std::size_t kMaxSaveDepth = 4096;
    // Only the last pending font is ever used.
    static constexpr std::size_t kMaxPendingFonts = 16;

    CQB_PdfContentInterpreter(CQB_PdfImportContext& context, CQB_PdfContentFrame& frame,
                              const CQB_PdfContentOrigin& origin)
        : c_(context), cb_(context.callbacks), user_(context.userData), frame_(frame),
          ops_(frame.operands), origin_(origin), m_(origin.Placement()),
          placed_(m_ != kPdfIdentity) {}

    bool run();

private:
    // The next token from the tokenizer or from the tokens read ahead.
    bool next(PoDoFo::EPdfContentsType& type, const char*& word, PoDoFo::PdfVariant& value) {
        if (frame_.tokenizer != nullptr) {
            return frame_.tokenizer->ReadNext(type, word, value);
        }
        if (frame_.tokens == nullptr || frame_.nextToken >= frame_.tokens->size()) {
            return false;
        }
        const CQB_PdfContentToken& token = (*frame_.tokens)[frame_.nextToken++];
        type = token.type;
        word = token.keyword.c_str();
        if (type == PoDoFo::ePdfContentsType_Variant) {
            value = token.value;
        }
        return true;
    }
    // A point of the content in the client's space.
    void place(double x, double y, double& ox, double& oy) const {
        ox = m_[0] * x + m_[2] * y + m_[4];
        oy = m_[1] * x + m_[3] * y + m_[5];
    }
    void rectangle(const double* v);
    void concat_matrix(const double* v);
    bool apply_ext_gstate();
    // The n topmost operands as reals, deepest first; false when fewer are there.
    bool reals(std::size_t n, double* out) const {
        if (ops_.size() < n) {
            return false;
        }
        const std::size_t base = ops_.size() - n;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = ops_[base + i].GetReal();
        }
        return true;
    }
    const PoDoFo::PdfVariant* top(std::size_t below = 0) const {
        return ops_.size() > below ? &ops_[ops_.size() - 1 - below] : nullptr;
    }
    static std::int32_t to_int(const PoDoFo::PdfVariant& value);
    static std::int32_t truncate(double value);

    bool keyword(const char* k);
    void path(const char* k);
    void dash();
    void device_color(bool stroke, double r, double g, double b);
    void set_color_space(bool stroke);
    void set_color(bool stroke, bool n);
    void begin_text();
    void end_text();
    void set_font();
    void show_string();
    void show_array();
    bool draw_xobject();
    void paint_shading();

    CQB_PdfImportContext& c_;
    const CQB_PdfCallbacks& cb_;
    void* user_;
    CQB_PdfContentFrame& frame_;
    std::deque<PoDoFo::PdfVariant>& ops_;
    const CQB_PdfContentOrigin& origin_;
    // The origin's placement, and whether it moves anything.
    CQB_PdfMatrix m_;
    bool placed_;
    double x_ = 0;
    double y_ = 0;
};

namespace {

int nesting(const PoDoFo::PdfVariant& value, int limit) {
    if (limit < 0) {
        return 1;
    }
    if (value.IsArray()) {
        int deepest = 0;
        for (const auto& item : value.GetArray()) {
            deepest = std::max(deepest, nesting(item, limit - 1));
            if (deepest > limit) {
                break;
            }
        }
        return deepest + 1;
    }
    if (value.IsDictionary()) {
        int deepest = 0;
        for (const auto& entry : value.GetDictionary().GetKeys()) {
            deepest = std::max(deepest, nesting(*entry.second, limit - 1));
            if (deepest > limit) {
                break;
            }
        }
        return deepest + 1;
    }
    return 0;
}

std::string string_bytes(const PoDoFo::PdfString& text) {
    if (!text.IsValid()) {
        return {};
    }
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

std::string hex_digits(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::wstring widen(const std::string& bytes) {
    std::wstring units;
    units.reserve(bytes.size());
    for (const unsigned char b : bytes) {
        units.push_back(static_cast<wchar_t>(b));
    }
    return units;
}

}  // namespace

std::int32_t CQB_PdfContentInterpreter::truncate(double value) {
    if (!(value > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// PoDoFo's integer reading floors a real; done here with a clamp instead of its unchecked cast.
std::int32_t CQB_PdfContentInterpreter::to_int(const PoDoFo::PdfVariant& value) {
    if (value.IsNumber()) {
        const auto n = value.GetNumber();
        if (n < std::numeric_limits<std::int32_t>::min()) {
            return std::numeric_limits<std::int32_t>::min();
        }
        if (n > std::numeric_limits<std::int32_t>::max()) {
            return std::numeric_limits<std::int32_t>::max();
        }
        return static_cast<std::int32_t>(n);
    }
    return truncate(std::floor(value.GetReal()));
}

bool CQB_PdfContentInterpreter::run() {
    PoDoFo::EPdfContentsType type;
    const char* word = nullptr;
    PoDoFo::PdfVariant value;
    while (!c_.stopRequested && next(type, word, value)) {
        if (type == PoDoFo::ePdfContentsType_Variant) {
            if ((value.IsArray() || value.IsDictionary()) &&
                nesting(value, CQB_PdfImportContext::kMaxValueNesting) >
                    CQB_PdfImportContext::kMaxValueNesting) {
                return c_.SetFailure(CQB_PdfImportContext::kFailureNestedTooDeep);
            }
            if (ops_.size() >= CQB_PdfImportContext::kMaxOperands) {
                ops_.pop_front();
            }
            ops_.push_back(std::move(value));
            value = PoDoFo::PdfVariant();
            continue;
        }
        if (type != PoDoFo::ePdfContentsType_Keyword || word == nullptr) {
            continue;  // inline image data
        }
        if (!c_.CountOperator()) {
            return false;
        }
        const bool go_on = keyword(word);
        ops_.clear();
        if (!go_on) {
            return false;
        }
    }
    return true;
}

void CQB_PdfContentInterpreter::path(const char* k) {
    double v[6];
    switch (k[0]) {
        case 'l':
        case 'm':
            if (reals(2, v)) {
                place(v[0], v[1], x_, y_);
                if (k[0] == 'l' ? cb_.onLineTo != nullptr : cb_.onMoveTo != nullptr) {
                    (k[0] == 'l' ? cb_.onLineTo : cb_.onMoveTo)(x_, y_, user_);
                }
            }
            break;
        case 'c':
            if (reals(6, v)) {
                for (int i = 0; i < 6; i += 2) {
                    place(v[i], v[i + 1], v[i], v[i + 1]);
                }
                if (cb_.onCurveTo != nullptr) {
                    cb_.onCurveTo(v[0], v[1], v[2], v[3], v[4], v[5], user_);
                }
                x_ = v[4];
                y_ = v[5];
            }
            break;
        case 'v':
        case 'y':
            if (reals(4, v)) {
                for (int i = 0; i < 4; i += 2) {
                    place(v[i], v[i + 1], v[i], v[i + 1]);
                }
                if (cb_.onCurveTo != nullptr) {
                    if (k[0] == 'v') {
                        cb_.onCurveTo(x_, y_, v[0], v[1], v[2], v[3], user_);
                    } else {
                        cb_.onCurveTo(v[0], v[1], v[2], v[3], v[2], v[3], user_);
                    }
                }
                x_ = v[2];
                y_ = v[3];
            }
            break;
        default:
            break;
    }
}

// A rectangle that the placement turns or shears is no longer one: it goes as its four sides.
void CQB_PdfContentInterpreter::rectangle(const double* v) {
    place(v[0], v[1], x_, y_);
    if (m_[1] == 0 && m_[2] == 0) {
        if (cb_.onRectangle != nullptr) {
            cb_.onRectangle(x_, y_, v[2] * m_[0], v[3] * m_[3], user_);
        }
        return;
    }
    const double corners[3][2] = {{v[0] + v[2], v[1]}, {v[0] + v[2], v[1] + v[3]},
                                  {v[0], v[1] + v[3]}};
    if (cb_.onMoveTo != nullptr) {
        cb_.onMoveTo(x_, y_, user_);
    }
    for (const auto& corner : corners) {
        double x = 0, y = 0;
        place(corner[0], corner[1], x, y);
        if (cb_.onLineTo != nullptr) {
            cb_.onLineTo(x, y, user_);
        }
    }
    if (cb_.onClosePath != nullptr) {
        cb_.onClosePath(user_);
    }
}

// The client keeps the matrix and applies it to the points it is given, which the placement P
// has already moved: a cm of C inside placed content reaches it as P^-1 C P, so that a point p
// lands where p C P would. A placement that cannot be inverted draws nothing anyway.
void CQB_PdfContentInterpreter::concat_matrix(const double* v) {
    if (cb_.onConcatMatrix == nullptr) {
        return;
    }
    if (!placed_) {
        cb_.onConcatMatrix(v[0], v[1], v[2], v[3], v[4], v[5], user_);
        return;
    }
    CQB_PdfMatrix inverse;
    if (!PdfMatrixInvert(m_, inverse)) {
        cb_.onConcatMatrix(v[0], v[1], v[2], v[3], v[4], v[5], user_);
        return;
    }
    const CQB_PdfMatrix c{v[0], v[1], v[2], v[3], v[4], v[5]};
    const CQB_PdfMatrix r = PdfMatrixMultiply(PdfMatrixMultiply(inverse, c), m_);
    cb_.onConcatMatrix(r[0], r[1], r[2], r[3], r[4], r[5], user_);
}

// gs: the named parameter dictionary (given by reference, or inline) applies to the current
// state; other entries do nothing.
bool CQB_PdfContentInterpreter::apply_ext_gstate() {
    if (ops_.empty() || !top()->IsName()) {
        return true;
    }
    PoDoFo::PdfObject* entry = c_.resourceStack.FindExtGState(top()->GetName(), c_.Objects());
    PoDoFo::PdfObject* object = c_.Resolve(entry);
    if (object == nullptr || !object->IsDictionary()) {
        return true;
    }
    if (!c_.stateStack.Current()->ApplyExtGState(&c_, object, c_.Objects())) {
        return c_.SetFailure(CQB_PdfImportContext::kFailureGraphicsState);
    }
    return true;
}

void CQB_PdfContentInterpreter::dash() {
    if (ops_.size() < 2) {
        return;
    }
    to_int(*top());  // the phase is read and dropped
    const PoDoFo::PdfArray& array = top(1)->GetArray();
    std::vector<std::int32_t> lengths;
    lengths.reserve(array.size());
    for (const auto& item : array) {
        lengths.push_back(to_int(item));
    }
    if (cb_.onDash != nullptr) {
        cb_.onDash(lengths.data(), static_cast<std::int32_t>(lengths.size()), user_);
    }
}

void CQB_PdfContentInterpreter::device_color(bool stroke, double r, double g, double b) {
    CQB_PdfTextState* text = c_.OpenText();
    if (text != nullptr) {
        auto space = std::make_unique<CQB_PdfColorSpace>(
            &c_, stroke ? CQB_PdfColorSpace::kUsageStroke : CQB_PdfColorSpace::kUsageFill);
        space->SetDeviceRgb(r, g, b);
        if (stroke) {
            text->graphics.SetStrokeColorSpace(space.release(), false);
        } else {
            text->graphics.SetFillColorSpace(space.release(), false);
        }
        return;
    }
    auto* callback = stroke ? cb_.onStrokeRgb : cb_.onFillRgb;
    if (callback != nullptr) {
        callback(r, g, b, user_);
    }
}

// CS and cs: the named space replaces the current state's; a space that does not load stays
// black.
void CQB_PdfContentInterpreter::set_color_space(bool stroke) {
    if (ops_.empty() || !top()->IsName()) {
        return;
    }
    auto space = std::make_unique<CQB_PdfColorSpace>(
        &c_, stroke ? CQB_PdfColorSpace::kUsageStroke : CQB_PdfColorSpace::kUsageFill);
    space->LoadByName(top()->GetName().GetName(), c_.Objects(),
                      origin_.form != nullptr ? &origin_.form->colorSpaces : nullptr);
    ops_.pop_back();
    CQB_PdfGfxState* state = c_.stateStack.Current();
    if (stroke) {
        state->SetStrokeColorSpace(space.release(), false);
    } else {
        state->SetFillColorSpace(space.release(), false);
    }
}

// SC, sc, SCN and scn: the space reads its operands and reports the colour; inside a text
// object the colour goes with the text instead.
void CQB_PdfContentInterpreter::set_color(bool stroke, bool n) {
    CQB_PdfGfxState* state = c_.stateStack.Current();
    CQB_PdfColorSpace* space =
        stroke ? state->strokeColorSpace.get() : state->fillColorSpace.get();
    if (space == nullptr) {
        return;
    }
    space->ApplyColorOperator(ops_, c_.Objects(), n);
    if (CQB_PdfTextState* text = c_.OpenText()) {
        if (stroke) {
            text->graphics.SetStrokeColorSpace(space, true);
        } else {
            text->graphics.SetFillColorSpace(space, true);
        }
    }
}

void CQB_PdfContentInterpreter::begin_text() {
    if (c_.textStates.size() >= kMaxOpenText) {
        return;
    }
    auto text = std::make_unique<CQB_PdfTextState>(&c_);
    if (!c_.pendingFonts.empty() && c_.pendingFonts.back().first != nullptr) {
        text->font = c_.pendingFonts.back().first->Clone();
        text->fontSize = c_.pendingFonts.back().second;
    }
    c_.textStates.push_back(std::move(text));
    c_.stateStack.Current();
    if (cb_.onBeginText != nullptr) {
        cb_.onBeginText(user_);
    }
}

void CQB_PdfContentInterpreter::end_text() {
    if (c_.textStates.empty()) {
        return;
    }
    c_.textStates.pop_back();
    if (cb_.onEndText != nullptr) {
        cb_.onEndText(user_);
    }
}

void CQB_PdfContentInterpreter::set_font() {
    double size = 0;
    if (!reals(1, &size) || ops_.size() < 2) {
        return;
    }
    const PoDoFo::PdfName& name = top(1)->GetName();
    PoDoFo::PdfObject* entry = c_.resourceStack.FindFont(name, c_.Objects());
    PoDoFo::PdfObject* object = c_.Resolve(entry);
    if (object == nullptr || !object->IsDictionary()) {
        return;
    }
    auto font = std::make_unique<CQB_PdfFont>(&c_);
    if (!font->Load(object, c_.Objects())) {
        return;
    }
    c_.lastFontObject = object;
    c_.lastFontSize = truncate(size);
    if (CQB_PdfTextState* text = c_.OpenText()) {
        text->font = std::move(font);
        text->fontSize = size;
        return;
    }
    if (c_.pendingFonts.size() >= kMaxPendingFonts) {
        c_.pendingFonts.erase(c_.pendingFonts.begin());
    }
    c_.pendingFonts.emplace_back(std::move(font), size);
}

void CQB_PdfContentInterpreter::show_string() {
    CQB_PdfTextState* text = c_.OpenText();
    if (text == nullptr || ops_.empty()) {
        return;
    }
    const PoDoFo::PdfString& string = top()->GetString();
    const std::string bytes = string_bytes(string);
    if (bytes.empty()) {
        return;
    }
    const std::wstring units = string.IsHex() ? text->DecodeHexText(hex_digits(bytes))
                                              : widen(bytes);
    text->runs.clear();
    text->AppendTextRun(units);
    if (cb_.onShowText != nullptr) {
        cb_.onShowText(text, user_);
    }
}

void CQB_PdfContentInterpreter::show_array() {
    CQB_PdfTextState* text = c_.OpenText();
    if (text == nullptr || ops_.empty()) {
        return;
    }
    if (text->font == nullptr && c_.lastFontObject != nullptr) {
        auto font = std::make_unique<CQB_PdfFont>(&c_);
        if (font->Load(c_.lastFontObject, c_.Objects())) {
            text->font = std::move(font);
            text->fontSize = c_.lastFontSize;
        }
    }
    const PoDoFo::PdfArray& array = top()->GetArray();
    if (array.empty()) {
        return;
    }
    // A number counts as kerning only between two literal strings.
    bool after_literal = false;
    bool have_number = false;
    double number = 0;
    std::wstring held;
    for (const auto& item : array) {
        if (item.IsString() || item.IsHexString()) {
            const PoDoFo::PdfString& string = item.GetString();
            const std::string bytes = string_bytes(string);
            if (string.IsHex()) {
                held += text->DecodeHexText(hex_digits(bytes));
                after_literal = false;
            } else {
                if (after_literal && have_number) {
                    text->kerning.push_back(std::trunc(number));
                }
                if (!bytes.empty()) {
                    text->AppendTextRun(widen(bytes));
                }
                after_literal = true;
            }
            have_number = false;
        } else if (item.IsNumber() || item.IsReal()) {
            if (after_literal && !have_number) {
                number = item.GetReal();
                have_number = true;
            }
        }
    }
    if (!held.empty()) {
        text->AppendTextRun(held);
    }
    if (cb_.onShowText != nullptr) {
        cb_.onShowText(text, user_);
    }
}

// sh: the shading goes to the client while the operator runs, then is freed.
void CQB_PdfContentInterpreter::paint_shading() {
    if (ops_.empty() || !top()->IsName()) {
        return;
    }
    const PoDoFo::PdfName name = top()->GetName();
    ops_.pop_back();
    PoDoFo::PdfObject* object = c_.Resolve(c_.resourceStack.FindShading(name, c_.Objects()));
    if (object == nullptr || cb_.onShading == nullptr) {
        return;
    }
    CQB_PDFParser_Gradient gradient(&c_);
    if (gradient.Load(object, c_.Objects())) {
        cb_.onShading(&gradient, user_);
    }
}

// Do: forms draw their content in a state of their own; a form already being drawn (one that
// draws itself, or forms that draw each other) and forms past the nesting bound draw nothing.
bool CQB_PdfContentInterpreter::draw_xobject() {
    if (ops_.empty() || !top()->IsName()) {
        return true;
    }
    const PoDoFo::PdfName name = top()->GetName();
    ops_.pop_back();
    c_.stateStack.Push();
    c_.stateStack.Current();
    ++c_.xobjectDepth;
    bool result = true;
    PoDoFo::PdfObject* object = c_.Resolve(c_.resourceStack.FindXObject(name, c_.Objects()));
    if (object != nullptr && object->IsDictionary() &&
        c_.xobjectDepth <= CQB_PdfImportContext::kMaxXObjectDepth) {
        CQB_PdfXObject xobject(&c_);
        const bool classified = xobject.Classify(object, c_.Objects());
        if (classified && xobject.kind == CQB_PdfXObject::kImage) {
            CQB_PdfImage image(&c_);
            image.Load(object, c_.Objects(), CQB_PdfImage::kModePicture);
        } else if (classified && xobject.form != nullptr && c_.EnterDrawing(object)) {
            CQB_PdfForm& form = *xobject.form;
            ++c_.formDepth;
            if (form.Load(object, c_.Objects())) {
                CQB_PdfContentOrigin origin{0, 0, &form, m_};
                if (form.matrix != nullptr) {
                    origin.matrix = PdfMatrixMultiply(PdfMatrixOf(*form.matrix), m_);
                }
                PoDoFo::PdfContentsTokenizer tokenizer(form.content.data(),
                                                       static_cast<long>(form.content.size()));
                if (cb_.onBeginPlacedContent != nullptr) {
                    cb_.onBeginPlacedContent(user_);
                }
                result = c_.RunContents(tokenizer, origin);
                if (cb_.onEndPlacedContent != nullptr) {
                    cb_.onEndPlacedContent(user_);
                }
            } else if (c_.GetFailure() == CQB_PdfImportContext::kFailureContentTooLarge) {
                result = false;
            }
            --c_.formDepth;
            form.Finish();
            c_.LeaveDrawing();
        }
    }
    c_.stateStack.Pop();
    --c_.xobjectDepth;
    return result;
}

// Operators are told apart by their first character, the path operators first as the most
// frequent; unknown operators and marked content fall through and do nothing.
bool CQB_PdfContentInterpreter::keyword(const char* k) {
    const std::size_t n = std::strlen(k);
    double v[6];
    if (n == 1) {
        switch (k[0]) {
            case 'l':
            case 'm':
            case 'c':
            case 'v':
            case 'y':
                path(k);
                return true;
            case 'h':
                if (cb_.onClosePath != nullptr) {
                    cb_.onClosePath(user_);
                }
                return true;
            case 'S':
                if (cb_.onStroke != nullptr) {
                    cb_.onStroke(user_);
                }
                return true;
            case 's':
                if (cb_.onClosePath != nullptr) {
                    cb_.onClosePath(user_);
                }
                if (cb_.onStroke != nullptr) {
                    cb_.onStroke(user_);
                }
                return true;
            case 'f':
            case 'F':
                if (cb_.onFill != nullptr) {
                    cb_.onFill(0, user_);
                }
                return true;
            case 'B':
                if (cb_.onFillStroke != nullptr) {
                    cb_.onFillStroke(0, user_);
                }
                return true;
            case 'b':
                if (cb_.onClosePath != nullptr) {
                    cb_.onClosePath(user_);
                }
                if (cb_.onCloseFillStroke != nullptr) {
                    cb_.onCloseFillStroke(0, user_);
                }
                return true;
            case 'n':
                if (cb_.onEndPath != nullptr) {
                    cb_.onEndPath(user_);
                }
                return true;
            case 'W':
                if (cb_.onClip != nullptr) {
                    cb_.onClip(0, user_);
                }
                return true;
            case 'd':
                dash();
                return true;
            case 'w':
                if (reals(1, v) && cb_.onLineWidth != nullptr) {
                    cb_.onLineWidth(v[0], user_);
                }
                return true;
            case 'M':
                if (reals(1, v) && cb_.onMiterLimit != nullptr) {
                    cb_.onMiterLimit(v[0], user_);
                }
                return true;
            case 'J':
                if (!ops_.empty() && cb_.onLineCap != nullptr) {
                    cb_.onLineCap(to_int(*top()), user_);
                }
                return true;
            case 'j':
                if (!ops_.empty() && cb_.onLineJoin != nullptr) {
                    cb_.onLineJoin(to_int(*top()), user_);
                }
                return true;
            case 'i':
                return true;
            case 'q':
                if (c_.stateStack.Depth() >= kMaxSaveDepth) {
                    return true;
                }
                c_.stateStack.Push();
                if (cb_.onSaveState != nullptr) {
                    cb_.onSaveState(user_);
                }
                return true;
            case 'Q':
                // A refused pop is not reported, or the client's states would drift below
                // the level of the form or cell that runs this content.
                if (c_.stateStack.Pop() && cb_.onRestoreState != nullptr) {
                    cb_.onRestoreState(user_);
                }
                return true;
            case 'G':
            case 'g':
                if (reals(1, v)) {
                    if (k[0] == 'g') {
                        // A gray fill is reported inside text objects too.
                        if (cb_.onFillRgb != nullptr) {
                            cb_.onFillRgb(v[0], v[0], v[0], user_);
                        }
                    } else {
                        device_color(true, v[0], v[0], v[0]);
                    }
                }
                return true;
            case 'K':
            case 'k':
                if (reals(4, v)) {
                    double r = 0, g = 0, b = 0;
                    CmykToRgb(v[0], v[1], v[2], v[3], r, g, b);
                    device_color(k[0] == 'K', r, g, b);
                }
                return true;
            default:
                return true;
        }
    }
    if (n == 2) {
        const char a = k[0], b = k[1];
        if (a == 'r' && b == 'e') {
            if (reals(4, v)) {
                rectangle(v);
            }
        } else if (a == 'f' && b == '*') {
            if (cb_.onFill != nullptr) {
                cb_.onFill(1, user_);
            }
        } else if (a == 'B' && b == '*') {
            if (cb_.onFillStroke != nullptr) {
                cb_.onFillStroke(1, user_);
            }
        } else if (a == 'b' && b == '*') {
            if (cb_.onClosePath != nullptr) {
                cb_.onClosePath(user_);
            }
            if (cb_.onCloseFillStroke != nullptr) {
                cb_.onCloseFillStroke(1, user_);
            }
        } else if (a == 'W' && b == '*') {
            if (cb_.onClip != nullptr) {
                cb_.onClip(1, user_);
            }
        } else if (a == 'c' && b == 'm') {
            if (reals(6, v)) {
                concat_matrix(v);
            }
        } else if (a == 'B' && b == 'X') {
            if (cb_.onBeginCompatibility != nullptr) {
                cb_.onBeginCompatibility(user_);
            }
        } else if (a == 'E' && b == 'X') {
            if (cb_.onEndCompatibility != nullptr) {
                cb_.onEndCompatibility(user_);
            }
        } else if ((a == 'R' && b == 'G') || (a == 'r' && b == 'g')) {
            if (reals(3, v)) {
                device_color(a == 'R', v[0], v[1], v[2]);
            }
        } else if (a == 'B' && b == 'T') {
            begin_text();
        } else if (a == 'E' && b == 'T') {
            end_text();
        } else if (a == 'T') {
            CQB_PdfTextState* text = c_.OpenText();
            if (b == 'f') {
                set_font();
            } else if (b == 'j') {
                show_string();
            } else if (b == 'J') {
                show_array();
            } else if (text == nullptr) {
                // The other text operators need an open text object.
            } else if (b == 'r') {
                if (!ops_.empty()) {
                    text->renderMode = to_int(*top());
                }
            } else if (b == 'L') {
                if (!ops_.empty()) {
                    text->leading = to_int(*top());
                }
            } else if (b == '*') {
                text->runAdvance = 0;
                ++text->lineCount;
            } else if (b == 'd' || b == 'D') {
                if (reals(2, v)) {
                    text->runAdvance = 0;
                    text->lineX += v[0];
                    text->lineY += v[1];
                }
            } else if (b == 'c') {
                if (reals(1, v)) {
                    text->charSpacing = v[0];
                }
            } else if (b == 'w') {
                if (reals(1, v)) {
                    text->wordSpacing = v[0];
                }
            } else if (b == 'z') {
                if (!ops_.empty()) {
                    text->horizontalStretch = to_int(*top()) / 100.0;
                }
            } else if (b == 'm') {
                if (reals(6, v)) {
                    text->textMatrix = {v[0], v[1], 0, v[2], v[3], 0, v[4], v[5], 1};
                    text->lineX = 0;
                    text->lineY = 0;
                    text->runAdvance = 0;
                }
            }
        } else if (a == 'D' && b == 'o') {
            return draw_xobject();
        } else if (a == 's' && b == 'h') {
            paint_shading();
        } else if (a == 'g' && b == 's') {
            return apply_ext_gstate();
        } else if ((a == 'C' && b == 'S') || (a == 'c' && b == 's')) {
            set_color_space(a == 'C');
        } else if ((a == 'S' && b == 'C') || (a == 's' && b == 'c')) {
            set_color(a == 'S', false);
        }
        return true;
    }
    if (n == 3 && (std::strcmp(k, "SCN") == 0 || std::strcmp(k, "scn") == 0)) {
        set_color(k[0] == 'S', true);
    }
    return true;
}

bool CQB_PdfImportContext::run_frame(CQB_PdfContentFrame& frame,
                                     const CQB_PdfContentOrigin& origin) {
    frame.origin = &origin;
    // A Q of this content never pops the states of the content that runs it.
    struct Restore {
        CQB_PdfImportContext& context;
        std::size_t floor;
        ~Restore() {
            context.frames.pop_back();
            context.stateStack.floor = floor;
        }
    } restore{*this, stateStack.floor};
    // Content run inside other content: a form, a soft-mask group or a pattern cell.
    if (frames.size() > 1 && !CountPlacedRun()) {
        return false;
    }
    stateStack.floor = std::max<std::size_t>(stateStack.Depth(), 1);
    return CQB_PdfContentInterpreter(*this, frame, origin).run();
}

bool CQB_PdfImportContext::RunContents(PoDoFo::PdfContentsTokenizer& tokenizer,
                                       const CQB_PdfContentOrigin& origin) {
    frames.push_back(std::make_unique<CQB_PdfContentFrame>(tokenizer));
    return run_frame(*frames.back(), origin);
}

bool CQB_PdfImportContext::RunTokens(const CQB_PdfContentTokens& tokens,
                                     const CQB_PdfContentOrigin& origin) {
    frames.push_back(std::make_unique<CQB_PdfContentFrame>(tokens));
    return run_frame(*frames.back(), origin);
}
