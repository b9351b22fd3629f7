// What the main window's command map reaches besides the workspace's own operations.
#pragma once

#include "core/text/wstring.h"

// The Layers section's commands; the section implements them, the defaults do nothing.
class CQB_VemoLayersUI {
public:
    virtual ~CQB_VemoLayersUI() = default;
    virtual void DeleteCurrentLayer() {}
    virtual void AddLayerFolder() {}
    virtual void ShowLayerProperties() {}
    virtual void DuplicateCurrentLayer() {}
    virtual void ShowAllLayers(bool) {}
    virtual void ToggleAllLayersVisible() {}
    virtual void LockAllLayers(bool) {}
    virtual void ToggleAllLayersLocked() {}
    virtual void RemoveEmptyLayers() {}
};

// The name of the custom mat size chosen last from the menu; empty for an unnamed one.
CQB_WString& CustomMatSizeName();

// The cutter maker's web shop, opened from its menu item. The maker has not given its address
// yet: a reserved placeholder until it does.
inline constexpr const wchar_t* kMakerWebShopAddress = L"https://www.example.com/shop";
// The store's base address, which the page of the designs a project needs starts with.
inline constexpr const wchar_t* kStoreBaseAddress = L"https://store.example.com";
