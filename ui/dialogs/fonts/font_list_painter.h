// CQB_VemoFontListPainter: draws each row of an owner-drawn font list as the font's name followed
// by a sample in that font; one painter per list and window, one entry per font.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/win_defs.h"

class CQB_Image;
class CQB_VemoFont;
class CQB_VemoFontListPainter;

// A font record of this kind is a font file in the program's own format, shown by its preview.
constexpr std::uint32_t kProgramFontFileKind = 3;

// Reads the preview picture of a program font file. `context` is what the list's owner passed
// to Draw (its account object). The picture's pixels are 3 bytes, the first read as a grey level.
class CQB_VemoFontPreviewReader {
public:
    virtual ~CQB_VemoFontPreviewReader() = default;
    virtual bool ReadPreview(const CQB_VemoFont& font, void* context, CQB_Image& picture) = 0;
};

class CQB_VemoFontListItem {
public:
    // Layout flags of Draw.
    static constexpr int kMenuOrComboRow = 0;
    static constexpr int kListViewRow = 2;

    CQB_VemoFontListItem(const CQB_VemoFont* font, CQB_VemoFontListPainter* painter)
        : font_(font), painter_(painter) {}
    ~CQB_VemoFontListItem();
    CQB_VemoFontListItem(const CQB_VemoFontListItem&) = delete;
    CQB_VemoFontListItem& operator=(const CQB_VemoFontListItem&) = delete;

    // Always true.
    bool Draw(::win::DRAWITEMSTRUCT* item, int layout, void* context);
    // True when the entry is a program font file and was handled here (drawn or left blank).
    bool DrawPreview(::win::DRAWITEMSTRUCT* item, int layout, void* context);

    const CQB_VemoFont* GetFont() const { return font_; }
    // Empty between drawings.
    ::win::HFONT GetFontHandle() const { return font_handle_; }

private:
    ::win::HFONT font_handle_;
    const CQB_VemoFont* font_;
    CQB_VemoFontListPainter* painter_;
};

class CQB_VemoFontListPainter {
public:
    // Makes a sample font; null when it cannot be made.
    using FontFactory = ::win::HFONT (*)(const ::win::LOGFONTW*);
    // Between the end of the name and its sample.
    static constexpr int kSampleGap = 8;
    static constexpr int kComboEditSampleGap = 16;
    static constexpr int kTextLeft = 4;
    static constexpr wchar_t kSampleText[] = L"abcdeABCDE";
    static constexpr wchar_t kSeparatorText[] = L"----------------";

    CQB_VemoFontListPainter() = default;
    ~CQB_VemoFontListPainter();
    CQB_VemoFontListPainter(const CQB_VemoFontListPainter&) = delete;
    CQB_VemoFontListPainter& operator=(const CQB_VemoFontListPainter&) = delete;

    // Entry i for fonts[i] (null: a separator entry); names are measured on `window`'s context.
    // Always true.
    bool Build(const std::vector<const CQB_VemoFont*>& fonts, ::win::HWND window);
    void Clear();
    // False, with nothing changed, for an index outside the entries.
    bool RemoveAt(int index);

    std::size_t GetCount() const { return entries_.size(); }
    CQB_VemoFontListItem* GetAt(int index) const;
    int GetWidestName() const { return widest_name_; }
    ::win::HBRUSH GetHighlightBrush() const { return highlight_brush_; }
    ::win::HBRUSH GetBackgroundBrush() const { return background_brush_; }

    // Not owned; without one a program font file row stays blank.
    void SetPreviewReader(CQB_VemoFontPreviewReader* reader) { preview_reader_ = reader; }
    CQB_VemoFontPreviewReader* GetPreviewReader() const { return preview_reader_; }
    void SetFontFactory(FontFactory factory) { font_factory_ = factory; }
    FontFactory GetFontFactory() const { return font_factory_; }

private:
    void delete_brushes();

    std::vector<std::unique_ptr<CQB_VemoFontListItem>> entries_;
    int widest_name_ = 0;
    ::win::HBRUSH highlight_brush_;
    ::win::HBRUSH background_brush_;
    CQB_VemoFontPreviewReader* preview_reader_ = nullptr;
    FontFactory font_factory_ = &::win::CreateFontIndirectW;
};

// The name a font list shows for a font record.
const wchar_t* font_display_name(const CQB_VemoFont& font);
