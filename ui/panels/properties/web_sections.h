// The properties panel's two sections over a hosted web page: Hints (the local hint page of the
// tool or command just chosen, with home, back and forward) and the edition information page.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"
#include "ui/panels/properties/properties_panel.h"

// The browser of a web section: bound to the section's frame item when the section first shows in
// a group (never while it is parked), and following the section's right and bottom edges.
class CQB_VemoSectionBrowser {
public:
    static constexpr int kBrowserItem = 1399;

    explicit CQB_VemoSectionBrowser(bool listen_to_events);

    // Binds the browser to its frame and anchors it; false when the frame is missing.
    bool Bind(CQB_Dialog& section);
    bool IsBound() const { return browser_.GetHwnd() != ::win::HWND(); }
    // The current client rectangle becomes the reference again and the browser is shown.
    void Reanchor(::win::HWND section);
    // The client size changed: the browser grows or shrinks with it (never below nothing).
    void Layout(unsigned width, unsigned height);
    void Show(bool show);
    // Through the hosting object; nothing without one.
    bool Navigate(const std::wstring& address);
    void NavigateToFile(const std::wstring& path);
    bool GoBack();
    bool GoForward();

    CQB_WebBrowserControl& Control() { return browser_; }
    const ::win::RECT& Reference() const { return reference_; }

private:
    void anchor();

    CQB_WebBrowserControl browser_;
    ::win::RECT reference_{};
    CQB_DialogAnchorList anchors_;
};

class CQB_VemoPropertiesSectionUI4Hints : public CQB_VemoPropertiesSectionUI4 {
public:
    static const Traits kTraits;
    static constexpr int kHomeButton = 1404;
    static constexpr int kBackButton = 1138;
    static constexpr int kForwardButton = 1139;
    static constexpr unsigned kHomeIcon = 406;
    static constexpr unsigned kBackIcon = 407;
    static constexpr unsigned kForwardIcon = 408;
    static constexpr std::uint32_t kIndexHint = 0;
    static constexpr std::uint32_t kImportHint = 10;

    explicit CQB_VemoPropertiesSectionUI4Hints(CQB_VemoPropertiesUI4* panel);
    ~CQB_VemoPropertiesSectionUI4Hints() override;

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnShow() override;
    bool OnHide() override;

    // Remembers the hint and, when forced or while the section is active, shows its page (the
    // translated one when it exists, else the untranslated one; neither leaves the page as it
    // is). False for an id without a page.
    bool ShowHint(std::uint32_t hint_id, bool force);
    // A file of the hint folder in the browser; false when it does not exist.
    bool ShowHintFile(const wchar_t* file_name);
    void BuildHintMaps();
    // "<page>.html", with "_<code>" before ".html" for a language code of the language table
    // other than exactly "EN".
    static CQB_WString MakeHintName(const wchar_t* page_name);
    void ClearHintMaps();

    // Scripted runs and tests read the pages from another folder.
    void SetHintFolder(const CQB_FilePath& folder) { hint_folder_ = folder; }
    const CQB_FilePath& GetHintFolder() const { return hint_folder_; }
    std::uint32_t GetCurrentHint() const { return current_hint_; }
    CQB_VemoSectionBrowser& Browser() { return browser_; }
    CQB_ControlButton& Button(int item);

private:
    std::map<std::uint32_t, CQB_WString> page_names_;
    std::map<std::uint32_t, CQB_WString> fallback_names_;
    CQB_ControlButton home_;
    CQB_ControlButton back_;
    CQB_ControlButton forward_;
    CQB_VemoSectionBrowser browser_{false};
    CQB_FilePath hint_folder_;
    std::uint32_t current_hint_ = 0;
};

class CQB_VemoPropertiesSectionUI4TarnixInfo : public CQB_VemoPropertiesSectionUI4 {
public:
    static const Traits kTraits;
    static constexpr int kVersionMajor = 5;
    static constexpr int kVersionMinor = 30;
    static constexpr const wchar_t* kInfoPage = L"https://www.example.com/utility/tarnix/software";
    static constexpr unsigned kOfflineText = 2906;

    explicit CQB_VemoPropertiesSectionUI4TarnixInfo(CQB_VemoPropertiesUI4* panel);

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnShow() override;
    bool OnHide() override;
    // Loads the page again: the side bar refreshes the section before each showing.
    void Refresh(CQB_VemoPropContainerView* group) override;

    // The page's address with the version; the user's name is never sent.
    static std::wstring InfoAddress();
    const std::wstring& GetInfoAddress() const { return info_address_; }
    // Tests and scripted runs point the section at another page.
    void SetInfoAddress(const std::wstring& address) { info_address_ = address; }
    CQB_VemoSectionBrowser& Browser() { return browser_; }
    // The short local page shown offline, when the page does not load, and while the address
    // is a placeholder no server answers.
    static std::wstring OfflinePage();

private:
    // The information page, or the local page in its place.
    void show_page();

    CQB_VemoSectionBrowser browser_{true};
    std::wstring info_address_;
};
