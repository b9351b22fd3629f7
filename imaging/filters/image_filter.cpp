// The filter base: defaults of every operation, the changed-event rule and the control sync.
#include "imaging/filters/image_filter.h"

#include <climits>
#include <cwctype>
#include <utility>

namespace tarnix::imaging {

int ParseDecimal(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace tarnix::imaging

CQB_ImageFilter::CQB_ImageFilter() = default;

CQB_ImageFilter::CQB_ImageFilter(std::wstring display_name) : name(std::move(display_name)) {}

CQB_ImageFilter::~CQB_ImageFilter() {
    controls_.reset();
    changed.ClearHandlers();
}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilter::Clone() const {
    return std::make_unique<CQB_ImageFilter>();
}

bool CQB_ImageFilter::Apply(CQB_Image&) {
    return true;
}

bool CQB_ImageFilter::DetachControls() {
    if (controls_ != nullptr) {
        controls_->Detach();
    }
    return true;
}

bool CQB_ImageFilter::OnCommand(int command_id, std::uint32_t, win::HWND) {
    int low = 0;
    int high = 0;
    if (!control_range(low, high)) {
        return false;
    }
    if (command_id == kSliderCommand) {
        SyncFromSlider();
        return true;
    }
    if (command_id == kEditBoxCommand) {
        SyncFromEditBox();
        return true;
    }
    return false;
}

bool CQB_ImageFilter::OnScroll(std::uint32_t code, win::HWND window) {
    int low = 0;
    int high = 0;
    if (controls_ != nullptr && control_range(low, high) && controls_->IsSlider(window) &&
        (code & 0xFFFF) != kThumbTrack) {
        SyncFromSlider();
    }
    return false;
}

bool CQB_ImageFilter::ReadParams(const CQB_XmlNode&) {
    return true;
}

bool CQB_ImageFilter::WriteParams(CQB_XmlWriter&) {
    return true;
}

void CQB_ImageFilter::SyncFromSlider() {
    int low = 0;
    int high = 0;
    if (controls_ == nullptr || !control_range(low, high)) {
        return;
    }
    set_control_value(controls_->SliderPosition());
    controls_->SetEditText(std::to_wstring(control_value()));
}

void CQB_ImageFilter::SyncFromEditBox() {
    int low = 0;
    int high = 0;
    if (controls_ == nullptr || !control_range(low, high)) {
        return;
    }
    int value = tarnix::imaging::ParseDecimal(controls_->EditText());
    if (value < low || value > high) {
        value = value < low ? low : high;
        controls_->SetEditText(std::to_wstring(value));
    }
    set_control_value(value);
    controls_->SetSliderPosition(value, true);
}

void CQB_ImageFilter::SetControls(std::unique_ptr<tarnix::imaging::FilterControls> controls) {
    controls_ = std::move(controls);
}

bool CQB_ImageFilter::control_range(int&, int&) const {
    return false;
}

int CQB_ImageFilter::control_value() const {
    return 0;
}

void CQB_ImageFilter::set_control_value(int) {}

void CQB_ImageFilter::store(int& field, int value) {
    if (field == value) {
        return;
    }
    field = value;
    changed.Fire(this);
}
