// The Hints and edition information sections and the browser they share.
#include "ui/panels/properties/web_sections.h"

#include <algorithm>
#include <cwchar>

#include "core/net/placeholder_address.h"
#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "core/text/string_table.h"
#include "core/xml/markup_entity.h"
#include "platform/win/web_view.h"
#include "platform/win/window.h"

using namespace ::win;

const CQB_VemoPropertiesSectionUI4::Traits CQB_VemoPropertiesSectionUI4TarnixInfo::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kTarnixInfo, 935, 5010, 100};
const CQB_VemoPropertiesSectionUI4::Traits CQB_VemoPropertiesSectionUI4Hints::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kHints, 770, 5007, 100};

namespace {

// Hint pages by id; the index page is home.
constexpr const wchar_t* kHintPages[] = {
    L"index",    L"select_objects", L"edit_shapes",       L"drawing", L"add_text", L"zoom_in",
    L"zoom_out", L"hand_tool",      L"transform_objects", L"weld",    L"import",   L"trace_image",
};
constexpr const wchar_t* kHintFolder = L"Hints";

int window_height(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect.bottom - rect.top;
}

}  // namespace

// ---- the shared browser

CQB_VemoSectionBrowser::CQB_VemoSectionBrowser(bool listen_to_events) {
    browser_.SetListenToEvents(listen_to_events);
}

bool CQB_VemoSectionBrowser::Bind(CQB_Dialog& section) {
    if (!section.AttachControl(browser_, kBrowserItem)) {
        return false;
    }
    GetClientRect(section.GetHwnd(), &reference_);
    anchor();
    return true;
}

void CQB_VemoSectionBrowser::anchor() {
    anchors_.Clear();
    anchors_.Add(&browser_, false, false, true, true);
}

void CQB_VemoSectionBrowser::Reanchor(HWND section) {
    GetClientRect(section, &reference_);
    anchor();
    browser_.Show(true);
}

void CQB_VemoSectionBrowser::Layout(unsigned width, unsigned height) {
    if (anchors_.Anchors().empty()) {
        return;
    }
    const CQB_DialogAnchorList::Anchor& a = *anchors_.Anchors().front();
    // A group smaller than the reference leaves the browser empty rather than inside out.
    const int dx =
        std::max(static_cast<int>(width) - (reference_.right - reference_.left), -a.width);
    const int dy =
        std::max(static_cast<int>(height) - (reference_.bottom - reference_.top), -a.height);
    anchors_.Layout(dx, dy);
}

void CQB_VemoSectionBrowser::Show(bool show) {
    if (IsBound()) {
        browser_.Show(show);
    }
}

bool CQB_VemoSectionBrowser::Navigate(const std::wstring& address) {
    CQB_WtlWebBrowserControl* host = browser_.GetHost();
    return host != nullptr && host->Navigate(address);
}

void CQB_VemoSectionBrowser::NavigateToFile(const std::wstring& path) {
    browser_.NavigateToFile(path);
}

bool CQB_VemoSectionBrowser::GoBack() {
    CQB_WtlWebBrowserControl* host = browser_.GetHost();
    tarnix::platform::WebView* view = host ? host->GetWebView() : nullptr;
    return view != nullptr && view->go_back();
}

bool CQB_VemoSectionBrowser::GoForward() {
    CQB_WtlWebBrowserControl* host = browser_.GetHost();
    tarnix::platform::WebView* view = host ? host->GetWebView() : nullptr;
    return view != nullptr && view->go_forward();
}

// ---- Hints

CQB_VemoPropertiesSectionUI4Hints::CQB_VemoPropertiesSectionUI4Hints(CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits) {
    ClearHintMaps();
}

CQB_VemoPropertiesSectionUI4Hints::~CQB_VemoPropertiesSectionUI4Hints() {
    ClearHintMaps();
}

bool CQB_VemoPropertiesSectionUI4Hints::OnInitDialog() {
    AttachControls();
    InitControls();
    return true;
}

bool CQB_VemoPropertiesSectionUI4Hints::AttachControls() {
    height_ = window_height(GetHwnd());
    AttachControl(home_, kHomeButton);
    AttachControl(back_, kBackButton);
    AttachControl(forward_, kForwardButton);
    return true;
}

bool CQB_VemoPropertiesSectionUI4Hints::InitControls() {
    // Captions stand in while the icons are missing.
    home_.SetIcon(kHomeIcon);
    back_.SetIcon(kBackIcon);
    forward_.SetIcon(kForwardIcon);
    CQB_FilePath outer;
    GetInstalledHintFolder(outer);
    hint_folder_.SetInFolder(outer, kHintFolder);
    BuildHintMaps();
    current_hint_ = kIndexHint;
    return true;
}

CQB_ControlButton& CQB_VemoPropertiesSectionUI4Hints::Button(int item) {
    return item == kBackButton ? back_ : item == kForwardButton ? forward_ : home_;
}

bool CQB_VemoPropertiesSectionUI4Hints::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kBackButton:
            browser_.GoBack();
            return true;
        case kForwardButton:
            browser_.GoForward();
            return true;
        case kHomeButton:
            ShowHint(kIndexHint, true);
            return true;
        default:
            return false;
    }
}

bool CQB_VemoPropertiesSectionUI4Hints::OnSize(unsigned width, unsigned height) {
    browser_.Layout(width, height);
    return false;
}

// The browser is made the first time the section shows in a group, and opens on the index page.
bool CQB_VemoPropertiesSectionUI4Hints::OnShow() {
    if (browser_.IsBound()) {
        browser_.Reanchor(GetHwnd());
    } else if (browser_.Bind(*this)) {
        ShowHint(kIndexHint, true);
    }
    return true;
}

bool CQB_VemoPropertiesSectionUI4Hints::OnHide() {
    browser_.Show(false);
    return true;
}

bool CQB_VemoPropertiesSectionUI4Hints::ShowHint(std::uint32_t hint_id, bool force) {
    auto page = page_names_.find(hint_id);
    if (page == page_names_.end()) {
        return false;
    }
    current_hint_ = hint_id;
    if (!force && !IsActive()) {
        return true;
    }
    if (!ShowHintFile(page->second.c_str())) {
        auto fallback = fallback_names_.find(hint_id);
        if (fallback != fallback_names_.end()) {
            ShowHintFile(fallback->second.c_str());
        }
    }
    return true;
}

bool CQB_VemoPropertiesSectionUI4Hints::ShowHintFile(const wchar_t* file_name) {
    CQB_FilePath path;
    path.SetInFolder(hint_folder_, file_name);
    if (hint_folder_.IsEmpty() || path.IsEmpty() || !path.Exists()) {
        return false;
    }
    browser_.NavigateToFile(path.GetPath());
    return true;
}

void CQB_VemoPropertiesSectionUI4Hints::BuildHintMaps() {
    ClearHintMaps();
    std::uint32_t id = 0;
    for (const wchar_t* page : kHintPages) {
        page_names_[id] = MakeHintName(page);
        CQB_WString fallback(page);
        fallback.Append(L".html");
        fallback_names_[id] = fallback;
        ++id;
    }
}

CQB_WString CQB_VemoPropertiesSectionUI4Hints::MakeHintName(const wchar_t* page_name) {
    CQB_WString name(page_name);
    const CQB_WString& code = GetAppSettings().lang_code;
    // Only the language table's codes name a file: a stored code never adds a path.
    if (!code.IsEmpty() && !code.Equals(L"EN", true) && IsLanguageTableCode(code.c_str())) {
        CQB_WString suffix;
        suffix.Format(L"_%s", code.c_str());
        name.Append(suffix.c_str());
    }
    name.Append(L".html");
    return name;
}

void CQB_VemoPropertiesSectionUI4Hints::ClearHintMaps() {
    page_names_.clear();
    fallback_names_.clear();
}

// ---- edition information

CQB_VemoPropertiesSectionUI4TarnixInfo::CQB_VemoPropertiesSectionUI4TarnixInfo(
    CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits), info_address_(InfoAddress()) {}

std::wstring CQB_VemoPropertiesSectionUI4TarnixInfo::InfoAddress() {
    CQB_WString version;
    version.Format(L"%d.%03d&Name=", kVersionMajor, kVersionMinor);
    return std::wstring(kInfoPage) + L"?Version=" + version.c_str();
}

bool CQB_VemoPropertiesSectionUI4TarnixInfo::OnInitDialog() {
    AttachControls();
    InitControls();
    return true;
}

bool CQB_VemoPropertiesSectionUI4TarnixInfo::AttachControls() {
    height_ = window_height(GetHwnd());
    return true;
}

bool CQB_VemoPropertiesSectionUI4TarnixInfo::OnSize(unsigned width, unsigned height) {
    browser_.Layout(width, height);
    return false;
}

std::wstring CQB_VemoPropertiesSectionUI4TarnixInfo::OfflinePage() {
    std::wstring text;
    tarnix::core::load_string(kOfflineText, text);
    // The text is ours, but it may be translated: escape what HTML would read as markup.
    std::wstring escaped;
    for (wchar_t c : text) {
        const char* entity = tarnix::core::markup_entity(static_cast<std::uint32_t>(c));
        escaped += entity ? std::wstring(entity, entity + std::char_traits<char>::length(entity))
                          : std::wstring(1, c);
    }
    return L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
           L"<body style=\"font: 13px sans-serif; color: #444; margin: 12px\"><p>" +
           escaped + L"</p></body></html>";
}

void CQB_VemoPropertiesSectionUI4TarnixInfo::show_page() {
    CQB_WtlWebBrowserControl* host = browser_.Control().GetHost();
    if (host == nullptr) {
        return;
    }
    host->SetFailurePage(OfflinePage());
    if (tarnix::core::is_placeholder_address(info_address_)) {
        host->ShowPage(OfflinePage());
    } else {
        host->Navigate(info_address_);
    }
}

bool CQB_VemoPropertiesSectionUI4TarnixInfo::OnShow() {
    if (browser_.IsBound()) {
        browser_.Reanchor(GetHwnd());
    } else if (browser_.Bind(*this)) {
        show_page();
    }
    return true;
}

bool CQB_VemoPropertiesSectionUI4TarnixInfo::OnHide() {
    browser_.Show(false);
    return true;
}

void CQB_VemoPropertiesSectionUI4TarnixInfo::Refresh(CQB_VemoPropContainerView*) {
    if (browser_.IsBound()) {
        show_page();
        browser_.Control().Update();
    }
}
