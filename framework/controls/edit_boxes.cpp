// The edit box with typed filters, navigation and spin arrows, and the measure box with units.
// Numbers are read and written in the C locale, so a decimal-comma locale changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cwctype>
#include <string>

#include "core/text/c_format.h"
#include "core/text/wide_format.h"
#include "framework/controls/control_class.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;
using tarnix::framework::window_text;

namespace {

constexpr std::size_t kReadLimit = 255;
constexpr std::size_t kMeasureReadLimit = 63;
constexpr std::size_t kPeekLimit = 31;

// The number at the start of text (after white space), as wcstod would take it but always with
// a point; *used is how many characters it took (0 when there is no number).
double leading_number(const std::wstring& text, std::size_t* used) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    std::size_t start = i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == L'.') {
        ++i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        *used = 0;
        return 0.0;
    }
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) {
            ++j;
        }
        if (j < text.size() && text[j] >= L'0' && text[j] <= L'9') {
            while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') {
                ++j;
            }
            i = j;
        }
    }
    std::string narrow(text.begin() + static_cast<std::ptrdiff_t>(start),
                       text.begin() + static_cast<std::ptrdiff_t>(i));
    double value = 0.0;
    if (!tarnix::core::parse_c_double(narrow, value) || !std::isfinite(value)) {
        *used = 0;
        return 0.0;
    }
    *used = i;
    return value;
}

std::wstring widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// "%w.pf" in the C locale, with the width and precision rules of the boxes' format patterns.
std::wstring format_fixed(double value, int width, int precision) {
    std::string text;
    if (width != 0 && precision != 0) {
        text = tarnix::core::format_c("%*.*f", width, precision, value);
    } else if (width != 0) {
        text = tarnix::core::format_c("%*.0f", width, value);
    } else if (precision != 0) {
        text = tarnix::core::format_c("%.*f", precision, value);
    } else {
        text = tarnix::core::format_c("%f", value);
    }
    return widen(text);
}

}  // namespace

CQB_ControlEditBox::CQB_ControlEditBox() = default;

CQB_ControlEditBox::~CQB_ControlEditBox() {
    CQB_ControlEditBox::DetachWindow();
    spin_.reset();
    edit_event_.ClearHandlers();
}

bool CQB_ControlEditBox::CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                                        const wchar_t* text) {
    if (!create_child(dialog, item_id, rect, L"EDIT", text,
                      WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL)) {
        return false;
    }
    hook_window();
    return true;
}

bool CQB_ControlEditBox::CreateOwnWindow(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect) {
    if (hwnd_) {
        return false;
    }
    if (!create_child(dialog, item_id, rect, L"EDIT", L"",
                      WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL)) {
        return false;
    }
    SetWindowLongW(hwnd_, GWL_EXSTYLE, GetWindowLongW(hwnd_, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    hook_window();
    return true;
}

bool CQB_ControlEditBox::OnAttached() {
    hook_window();
    return true;
}

void CQB_ControlEditBox::hook_window() {
    bind_user_data();
    subclass(&SubclassProc, previous_proc_);
}

bool CQB_ControlEditBox::DetachWindow() {
    unsubclass(previous_proc_);
    return CQB_Control::DetachWindow();
}

void CQB_ControlEditBox::SetInputFilter(int kind) {
    filter_kind_ = kind;
    filter_on_ = true;
}

void CQB_ControlEditBox::SetNavigation(unsigned flags, CQB_Dialog* target,
                                       std::function<void()> handler) {
    nav_flags_ = flags;
    nav_target_ = target;
    nav_handler_ = std::move(handler);
}

void CQB_ControlEditBox::move_on(bool back) {
    if (HWND parent = GetParent(hwnd_)) {
        PostMessageW(parent, WM_NEXTDLGCTL, back ? 1 : 0, 0);
    }
}

bool CQB_ControlEditBox::key_down(WPARAM key) {
    bool navigation = static_cast<bool>(nav_handler_);
    if (filter_kind_ == kFilterNone) {
        if (key == VK_RETURN && navigation && (nav_flags_ & 2)) {
            move_on(false);
        }
        return false;
    }
    if (key == VK_TAB) {
        move_on(GetKeyState(VK_SHIFT) < 0);
    } else if (key == VK_RETURN && navigation) {
        if (!(nav_flags_ & 0x1000)) {
            move_on(false);
        } else {
            Notify(0);
        }
    }
    return false;
}

bool CQB_ControlEditBox::swallow_char(wchar_t c) {
    if (c == L'\t' || (c == L'\r' && !accept_return_)) {
        return true;
    }
    if (filter_kind_ == kFilterNone || GetKeyState(VK_CONTROL) < 0) {
        return false;
    }
    if (c == L'\b' || (c >= 0x23 && c <= 0x28)) {
        return false;
    }
    // Enter already moved on at its key-down; the character itself passes.
    if (c == L'\r' || c == L'\n') {
        return false;
    }
    if (IsCharAllowed(c)) {
        return false;
    }
    MessageBeep(static_cast<UINT>(-1));
    return true;
}

bool CQB_ControlEditBox::decimal_point_allowed() const {
    std::wstring text = window_text(hwnd_, kPeekLimit);
    int start = 0;
    int end = 0;
    GetSelection(&start, &end);
    if (start == end) {
        return text.find(L'.') == std::wstring::npos;
    }
    std::size_t a = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, start)), text.size());
    std::size_t b = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, end)), text.size());
    std::wstring outside = text.substr(0, a) + text.substr(b);
    return outside.find(L'.') == std::wstring::npos;
}

bool CQB_ControlEditBox::IsCharAllowed(wchar_t c) const {
    if (!filter_on_) {
        return !filter_ || filter_(c);
    }
    bool digit = c >= L'0' && c <= L'9';
    bool letter = std::iswalpha(static_cast<wint_t>(c)) != 0;
    switch (filter_kind_) {
        case kFilterLetters:
            return letter;
        case kFilterSignedInt:
            return digit || (c == L'-' && window_text(hwnd_, kReadLimit).find(L'-') ==
                                              std::wstring::npos);
        case kFilterUnsignedInt:
            return digit;
        case kFilterSignedDecimal:
            return digit || c == L'-' || (c == L'.' && decimal_point_allowed());
        case kFilterUnsignedDecimal:
            return digit || (c == L'.' && decimal_point_allowed());
        case kFilterIdentifier: {
            if (letter || c == L'_') {
                return true;
            }
            int start = 0;
            int end = 0;
            GetSelection(&start, &end);
            return digit && start != 0;
        }
        default:
            return true;
    }
}

LRESULT CQB_ControlEditBox::SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = dynamic_cast<CQB_ControlEditBox*>(CQB_Control::FromHandle(hwnd));
    if (!self || !self->previous_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    WNDPROC previous = self->previous_proc_;
    // The arrows of the box's own spin control step its value.
    auto spin_notify = [self, lparam] {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        if (header && header->code == UDN_DELTAPOS && self->spin_ &&
            header->hwndFrom == self->spin_->GetHwnd()) {
            self->SpinStep(reinterpret_cast<NMUPDOWN*>(lparam)->iDelta > 0 ? 1 : -1);
        }
    };
    if (!self->filter_on_) {
        if (message == WM_CHAR) {
            auto c = static_cast<wchar_t>(wparam);
            // Enter tells the dialog with code 0; the box itself has no use for it.
            if (c == L'\r') {
                self->Notify(0);
                return 0;
            }
            if (c >= 0x20 && !self->IsCharAllowed(c)) {
                return 0;
            }
        }
        if (message == WM_NOTIFY) {
            spin_notify();
        }
        return CallWindowProcW(previous, hwnd, message, wparam, lparam);
    }
    switch (message) {
        case WM_SETFOCUS:
            self->OnSetFocus();
            break;
        case WM_NOTIFY:
            spin_notify();
            break;
        case WM_GETDLGCODE:
            return CallWindowProcW(previous, hwnd, message, wparam, lparam) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            self->key_down(wparam);
            break;
        case WM_CHAR:
            if (self->swallow_char(static_cast<wchar_t>(wparam))) {
                return 0;
            }
            break;
        default:
            break;
    }
    return CallWindowProcW(previous, hwnd, message, wparam, lparam);
}

bool CQB_ControlEditBox::AttachSpin(double minimum, double maximum, double step) {
    if (!hwnd_) {
        return false;
    }
    spin_min_ = minimum;
    spin_max_ = maximum;
    spin_step_ = step;
    spin_min_int_ = static_cast<int>(minimum);
    spin_max_int_ = static_cast<int>(maximum);
    spin_step_int_ = static_cast<int>(step);
    if (!spin_) {
        spin_ = std::make_unique<CQB_ControlLittleArrows>(this);
        if (!spin_->Create()) {
            spin_.reset();
            return false;
        }
    }
    return true;
}

void CQB_ControlEditBox::SpinStep(int direction) {
    if (filter_kind_ == kFilterSignedInt || filter_kind_ == kFilterUnsignedInt) {
        int value = 0;
        if (GetInt(&value)) {
            long long next = static_cast<long long>(value) +
                             (direction > 0 ? spin_step_int_ : -spin_step_int_);
            next = direction > 0 ? std::min<long long>(next, spin_max_int_)
                                 : std::max<long long>(next, spin_min_int_);
            SetInt(static_cast<int>(next), true);
        }
    } else if (filter_kind_ == kFilterSignedDecimal || filter_kind_ == kFilterUnsignedDecimal) {
        double value = 0;
        if (GetDouble(&value)) {
            double next = value + (direction > 0 ? spin_step_ : -spin_step_);
            next = direction > 0 ? std::min(next, spin_max_) : std::max(next, spin_min_);
            SetDouble(next, 0, spin_decimals_, true);
        }
    }
    edit_event_.Fire(this);
}

bool CQB_ControlEditBox::SetText(const wchar_t* text, bool repaint) {
    if (!CQB_Control::SetText(text)) {
        return false;
    }
    if (repaint) {
        UpdateWindow(hwnd_);
    }
    return true;
}

bool CQB_ControlEditBox::SetTextF(bool repaint, const wchar_t* format, ...) {
    std::wstring text;
    va_list args;
    va_start(args, format);
    bool ok = tarnix::core::vformat_wide(text, format, args);
    va_end(args);
    return ok && SetText(text.c_str(), repaint);
}

bool CQB_ControlEditBox::SetInt(int value, bool repaint) {
    return SetText(std::to_wstring(value).c_str(), repaint);
}

bool CQB_ControlEditBox::SetDouble(double value, int width, int precision, bool repaint) {
    return SetText(format_fixed(value, width, precision).c_str(), repaint);
}

bool CQB_ControlEditBox::read_number(double* value, std::size_t max_chars) const {
    std::wstring text = window_text(hwnd_, max_chars);
    if (text.empty()) {
        return false;
    }
    std::size_t used = 0;
    *value = leading_number(text, &used);
    return true;
}

bool CQB_ControlEditBox::GetInt(int* value) const {
    double number = 0;
    if (!value || !read_number(&number, kReadLimit)) {
        return false;
    }
    // The integer part, as a base-10 read of the same text would take it.
    number = std::trunc(number);
    *value = static_cast<int>(std::clamp(number, -2147483648.0, 2147483647.0));
    return true;
}

int CQB_ControlEditBox::GetIntOrZero() const {
    int value = 0;
    return GetInt(&value) ? value : 0;
}

bool CQB_ControlEditBox::GetDouble(double* value) const {
    return value && read_number(value, kReadLimit);
}

double CQB_ControlEditBox::GetDoubleOrZero() const {
    double value = 0;
    return read_number(&value, kReadLimit) ? value : 0.0;
}

int CQB_ControlEditBox::GetText(std::wstring* out) const {
    *out = window_text(hwnd_, 511);
    return static_cast<int>(out->size());
}

std::wstring CQB_ControlEditBox::GetText() const {
    return window_text(hwnd_);
}

bool CQB_ControlEditBox::ShowsUnknownValue() const {
    std::wstring text = window_text(hwnd_, kPeekLimit);
    return text == L"?";
}

void CQB_ControlEditBox::SetLimit(int characters) {
    SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(characters < 0 ? 0 : characters), 0);
}

void CQB_ControlEditBox::SetSelection(int start, int end) {
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), end);
}

void CQB_ControlEditBox::GetSelection(int* start, int* end) const {
    DWORD a = 0, b = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    *start = static_cast<int>(a);
    *end = static_cast<int>(b);
}

// ---- Measure box --------------------------------------------------------------------------------

std::wstring CQB_ControlEditBoxMeasure::UnitTextOf(int unit) {
    switch (unit) {
        case kInch:
            return L"in";
        case kMillimetre:
            return L"mm";
        case kCentimetre:
            return L"cm";
        case kPoint:
            return L"pt";
        case kPercent:
            return L"%";
        case kMetre:
            return L"m";
        case kFoot:
            return L"ft";
        default:
            return L"";
    }
}

int CQB_ControlEditBoxMeasure::ParseUnit(const std::wstring& rest) {
    std::size_t i = 0;
    while (i < rest.size() && std::iswspace(static_cast<wint_t>(rest[i]))) {
        ++i;
    }
    std::wstring r = rest.substr(i);
    if (r.size() >= 2) {
        std::wstring two = r.substr(0, 2);
        if (two == L"in") {
            return kInch;
        }
        if (two == L"mm") {
            return kMillimetre;
        }
        if (two == L"cm") {
            return kCentimetre;
        }
        if (two == L"pt") {
            return kPoint;
        }
        if (two == L"ft") {
            return kFoot;
        }
    }
    if (r.empty()) {
        return kNone;
    }
    wchar_t c = r.size() >= 2 ? r[1] : r[0];
    if (c == L'm') {
        return kMetre;
    }
    if (c == L'%') {
        return kPercent;
    }
    return kNone;
}

double CQB_ControlEditBoxMeasure::Convert(double value, int from, int to, double share_of) {
    if (from == kNone || from == to) {
        return value;
    }
    if (to != kInch && to != kMillimetre && to != kCentimetre && to != kPoint) {
        return value;
    }
    if (from == kPercent) {
        return value / 100.0 * share_of;
    }
    // Every length goes through inches; "m" is the metre.
    double inches = value;
    switch (from) {
        case kInch:
            break;
        case kMillimetre:
            inches = value / 25.4;
            break;
        case kCentimetre:
            inches = value / 2.54;
            break;
        case kPoint:
            inches = value / 72.0;
            break;
        case kFoot:
            inches = value * 12.0;
            break;
        case kMetre:
            inches = value / 0.0254;
            break;
        default:
            return value;
    }
    switch (to) {
        case kMillimetre:
            return inches * 25.4;
        case kCentimetre:
            return inches * 2.54;
        case kPoint:
            return inches * 72.0;
        default:
            return inches;
    }
}

bool CQB_ControlEditBoxMeasure::parse(const std::wstring& text, double* value, int* unit) const {
    std::size_t used = 0;
    *value = leading_number(text, &used);
    *unit = ParseUnit(text.substr(used));
    return used > 0;
}

bool CQB_ControlEditBoxMeasure::GetDouble(double* value) const {
    std::wstring text = window_text(hwnd_, kMeasureReadLimit);
    double number = 0;
    int typed = kNone;
    if (!value || text.empty() || !parse(text, &number, &typed)) {
        return false;
    }
    if (typed == kNone) {
        *value = number;
        return true;
    }
    if (unit_ == kPercent && typed != kPercent) {
        return false;
    }
    *value = Convert(number, typed, unit_, last_shown_);
    return true;
}

bool CQB_ControlEditBoxMeasure::SetDouble(double value, int width, int precision, bool repaint) {
    width_ = width;
    precision_ = precision;
    std::wstring text = format_fixed(value, width, precision) + L" " + UnitTextOf(unit_);
    if (!CQB_ControlEditBox::SetText(text.c_str(), repaint)) {
        return false;
    }
    last_shown_ = value;
    return true;
}

bool CQB_ControlEditBoxMeasure::SetInt(int value, bool repaint) {
    std::wstring text = std::to_wstring(value) + L" " + UnitTextOf(unit_);
    if (!CQB_ControlEditBox::SetText(text.c_str(), repaint)) {
        return false;
    }
    last_shown_ = value;
    return true;
}

bool CQB_ControlEditBoxMeasure::SetText(const wchar_t* text, bool repaint) {
    double number = 0;
    int typed = kNone;
    parse(text ? text : L"", &number, &typed);
    if (typed == kNone) {
        typed = unit_;
    }
    return SetDouble(Convert(number, typed, unit_, last_shown_), width_, precision_, repaint);
}

bool CQB_ControlEditBoxMeasure::Reformat(bool repaint) {
    return SetDouble(last_shown_, width_, precision_, repaint);
}

void CQB_ControlEditBoxMeasure::SetUnit(int unit, bool convert) {
    if (unit == unit_) {
        unit_text_ = UnitTextOf(unit);
        return;
    }
    unit_text_ = UnitTextOf(unit);
    double number = 0;
    int old = unit_;
    if (convert && read_number(&number, kMeasureReadLimit)) {
        unit_ = unit;
        SetDouble(Convert(number, old, unit, last_shown_), width_, precision_, true);
        return;
    }
    unit_ = unit;
}

bool CQB_ControlEditBoxMeasure::OnSetFocus() {
    PostMessageW(hwnd_, EM_SETSEL, 0, -1);
    return false;
}

void CQB_ControlEditBoxMeasure::ClearText() {
    CQB_Control::SetText(L"");
    UpdateWindow(hwnd_);
}
