// What the Text section asks of the main window, which implements it.
#pragma once

#include <cstdint>

#include "ui/panels/properties/edit_workspace.h"

class CQB_VemoFont;
class CQB_VemoFontCache;

class CQB_VemoTextWorkspace : public virtual CQB_VemoEditWorkspace {
public:
    // The run's four font lists, or null.
    virtual CQB_VemoFontCache* GetFontLists() = 0;
    // What the font list painter passes on to a program font file's preview reader.
    virtual void* GetFontPreviewContext() = 0;
    virtual void SetFont(CQB_VemoFont* font, int index, std::uint32_t flags) = 0;
    virtual void SetCurrentFontSize(double size) = 0;
    virtual int AddUserFont(CQB_VemoFont* font) = 0;
    virtual int RemoveUserFont(CQB_VemoFont* font) = 0;
    virtual bool ReloadFonts() = 0;
    virtual void ChooseFontFile() = 0;
    // The Justification dialog over the current page's selection; nothing without a page.
    virtual void ShowJustificationOptions() = 0;
};
