// What the main window's command map reaches besides the workspace's own operations.
#pragma once

#include "core/text/wstring.h"

// The name of the custom mat size chosen last from the menu; empty for an unnamed one.
CQB_WString& CustomMatSizeName();

// The cutter maker's web shop, opened from its menu item. The maker has not given its address
// yet: a reserved placeholder until it does.
inline constexpr const wchar_t* kMakerWebShopAddress = L"https://www.example.com/shop";
// The Help menu's web pages: the maker's user forum, video tutorials and home page; reserved
// placeholders like the shop's until the maker gives them.
inline constexpr const wchar_t* kForumAddress = L"https://forum.example.com";
inline constexpr const wchar_t* kTutorialsAddress = L"https://www.example.com/tutorials";
inline constexpr const wchar_t* kSupportAddress = L"https://www.example.com";
// The store's base address, which the page of the designs a project needs starts with.
inline constexpr const wchar_t* kStoreBaseAddress = L"https://store.example.com";
