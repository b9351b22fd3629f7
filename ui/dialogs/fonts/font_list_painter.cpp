// Font list rows: the name, then a sample in the font itself lined up behind the widest name.
#include "ui/dialogs/fonts/font_list_painter.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "document/text/font.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"

using namespace ::win;

namespace {

constexpr COLORREF kSelectedText = 0xFFFFFF;
constexpr COLORREF kText = 0x000000;
// Below this grey level a preview pixel of a selected row is drawn light.
constexpr int kDarkPreviewGrey = 85;
constexpr std::size_t kSampleLength = std::size(CQB_VemoFontListPainter::kSampleText) - 1;
constexpr std::size_t kSeparatorLength = std::size(CQB_VemoFontListPainter::kSeparatorText) - 1;

// 12 pixels at 96 DPI.
int sample_height(HDC dc) {
    return -MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 96);
}

SIZE text_extent(HDC dc, const wchar_t* text, std::size_t length) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(length), &size);
    return size;
}

// Vertically centred at x, the division truncating toward zero.
void draw_centred(HDC dc, int x, const RECT& rect, const wchar_t* text, std::size_t length,
                  const SIZE& extent) {
    const int y = rect.top + (rect.bottom - rect.top - static_cast<int>(extent.cy)) / 2;
    TextOutW(dc, x, y, text, static_cast<int>(length));
}

void draw_focus_rect(HDC dc, const RECT& rect) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
}

// Bounds of a list-view row's sub-item (0: the whole row); the item rectangle when refused.
RECT sub_item_bounds(const DRAWITEMSTRUCT& item, int sub_item) {
    RECT bounds{};
    bounds.top = sub_item;
    bounds.left = LVIR_BOUNDS;
    if (!item.hwndItem ||
        !SendMessageW(item.hwndItem, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item.itemID),
                      reinterpret_cast<LPARAM>(&bounds))) {
        return item.rcItem;
    }
    return bounds;
}

}  // namespace

const wchar_t* font_display_name(const CQB_VemoFont& font) {
    return font.faceName.c_str() ? font.faceName.c_str() : L"";
}

CQB_VemoFontListItem::~CQB_VemoFontListItem() {
    if (font_handle_) {
        DeleteObject(font_handle_);
    }
}

bool CQB_VemoFontListItem::Draw(DRAWITEMSTRUCT* item, int layout, void* context) {
    if (!item || DrawPreview(item, layout, context)) {
        return true;
    }
    HDC dc = item->hDC;
    const RECT& rect = item->rcItem;
    if (item->itemState & ODS_FOCUS) {
        draw_focus_rect(dc, rect);
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillRect(dc, &rect,
             selected ? painter_->GetHighlightBrush() : painter_->GetBackgroundBrush());
    const COLORREF old_colour = SetTextColor(dc, selected ? kSelectedText : kText);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const int x = rect.left + CQB_VemoFontListPainter::kTextLeft;
    const bool list_row = layout == kListViewRow;
    const RECT row = list_row ? sub_item_bounds(*item, 0) : rect;

    if (!font_) {
        const SIZE dash = text_extent(dc, L"-", 1);
        draw_centred(dc, x, row, CQB_VemoFontListPainter::kSeparatorText, kSeparatorLength, dash);
    } else {
        const wchar_t* name = font_display_name(*font_);
        const std::size_t length = std::wcslen(name);
        const SIZE name_size = text_extent(dc, name, length);
        if (list_row) {
            RECT cell = row;
            DrawTextW(dc, name, static_cast<int>(length), &cell,
                      DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        } else {
            draw_centred(dc, x, row, name, length, name_size);
        }
        LOGFONTW sample = font_->logFont;
        sample.lfHeight = sample_height(dc);
        sample.lfWidth = 0;
        font_handle_ = painter_->GetFontFactory()(&sample);
        if (font_handle_) {
            const HGDIOBJ old_font = SelectObject(dc, font_handle_);
            const wchar_t* text = CQB_VemoFontListPainter::kSampleText;
            if (list_row) {
                RECT cell = sub_item_bounds(*item, 1);
                DrawTextW(dc, text, static_cast<int>(kSampleLength), &cell,
                          DT_LEFT | DT_SINGLELINE | DT_VCENTER);
            } else {
                const int name_width = static_cast<int>(name_size.cx);
                const int sample_x =
                    (item->itemState & ODS_COMBOBOXEDIT)
                        ? x + name_width + CQB_VemoFontListPainter::kComboEditSampleGap
                        : x + std::max(painter_->GetWidestName(), name_width) +
                              CQB_VemoFontListPainter::kSampleGap;
                draw_centred(dc, sample_x, rect, text, kSampleLength,
                             text_extent(dc, text, kSampleLength));
            }
            SelectObject(dc, old_font);
            DeleteObject(font_handle_);
            font_handle_ = HFONT();
        }
    }
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_colour);
    return true;
}

bool CQB_VemoFontListItem::DrawPreview(DRAWITEMSTRUCT* item, int layout, void* context) {
    if (!item || !font_ || font_->kind != kProgramFontFileKind) {
        return false;
    }
    const RECT& rect = item->rcItem;
    const int width = static_cast<int>(rect.right - rect.left);
    const int height = static_cast<int>(rect.bottom - rect.top);
    CQB_VemoFontPreviewReader* reader = painter_->GetPreviewReader();
    CQB_Image picture;
    if (!reader || !reader->ReadPreview(*font_, context, picture) || width <= 0 || height <= 0 ||
        picture.width == 0 || picture.height == 0 || picture.bits_per_pixel != 24 ||
        picture.byte_size < std::size_t{picture.width} * picture.height * 3) {
        return true;
    }
    if (static_cast<int>(picture.height) != height) {
        const double scaled = static_cast<double>(height) * picture.width / picture.height;
        picture.Resize(static_cast<int>(scaled), height, false);
    }

    HDC dc = item->hDC;
    if (item->itemState & ODS_FOCUS) {
        draw_focus_rect(dc, rect);
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const HBRUSH fill = selected ? painter_->GetHighlightBrush() : painter_->GetBackgroundBrush();
    FillRect(dc, &rect, fill);
    const COLORREF old_colour = SetTextColor(dc, selected ? kSelectedText : kText);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const wchar_t* name = font_display_name(*font_);
    const std::size_t length = std::wcslen(name);
    const SIZE name_size = text_extent(dc, name, length);
    if (layout == kListViewRow) {
        RECT cell = sub_item_bounds(*item, 0);
        DrawTextW(dc, name, static_cast<int>(length), &cell, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    } else {
        draw_centred(dc, rect.left + CQB_VemoFontListPainter::kTextLeft, rect, name, length,
                     name_size);
    }
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_colour);

    // The picture goes through a 32-bit row-sized bitmap filled like the row.
    CQB_MemoryCanvas canvas;
    BITMAP bits{};
    if (canvas.Create(width, height, 32) &&
        GetObjectW(canvas.record->bitmap, sizeof(bits), &bits) != 0 && bits.bmBits) {
        const HDC memory = canvas.record->dc;
        const RECT all{0, 0, width, height};
        FillRect(memory, &all, fill);
        GdiFlush();
        auto* pixels = static_cast<std::uint8_t*>(bits.bmBits);
        const int columns = std::min(width, static_cast<int>(picture.width));
        const int rows = std::min(height, static_cast<int>(picture.height));
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* source = picture.pixels.get() + std::size_t(y) * picture.width * 3;
            std::uint8_t* target = pixels + std::size_t(y) * bits.bmWidthBytes;
            for (int x = 0; x < columns; ++x) {
                const int grey = source[x * 3];
                if (selected && grey >= kDarkPreviewGrey) {
                    continue;
                }
                const auto level = static_cast<std::uint8_t>(selected ? 255 - grey : grey);
                target[x * 4] = level;
                target[x * 4 + 1] = level;
                target[x * 4 + 2] = level;
            }
        }
        RECT target{};
        if (layout == kListViewRow) {
            target = sub_item_bounds(*item, 1);
        } else {
            const int name_width = static_cast<int>(name_size.cx);
            target.left = (item->itemState & ODS_COMBOBOXEDIT)
                              ? name_width + CQB_VemoFontListPainter::kComboEditSampleGap
                              : painter_->GetWidestName() + CQB_VemoFontListPainter::kSampleGap;
            target.top = rect.top;
            target.right = rect.right;
            target.bottom = rect.bottom;
        }
        if (target.right > target.left) {
            BitBlt(dc, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, memory, 0, 0, SRCCOPY);
        }
    }
    return true;
}

CQB_VemoFontListPainter::~CQB_VemoFontListPainter() {
    Clear();
    delete_brushes();
}

void CQB_VemoFontListPainter::delete_brushes() {
    for (HBRUSH* brush : {&highlight_brush_, &background_brush_}) {
        if (*brush) {
            DeleteObject(*brush);
            *brush = HBRUSH();
        }
    }
}

bool CQB_VemoFontListPainter::Build(const std::vector<const CQB_VemoFont*>& fonts, HWND window) {
    HDC dc = window ? GetDC(window) : HDC();
    const bool own_dc = !dc;
    if (own_dc) {
        dc = CreateCompatibleDC(HDC());
    }
    LOGFONTW measuring{};
    HFONT measuring_font;
    HGDIOBJ old_font;
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(measuring), &measuring) != 0) {
        measuring.lfHeight = sample_height(dc);
        measuring_font = CreateFontIndirectW(&measuring);
    }
    if (measuring_font) {
        old_font = SelectObject(dc, measuring_font);
    }

    delete_brushes();
    highlight_brush_ = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    background_brush_ = CreateSolidBrush(GetBkColor(dc));

    Clear();
    entries_.reserve(fonts.size());
    int widest = 0;
    for (const CQB_VemoFont* font : fonts) {
        if (font) {
            const wchar_t* name = font_display_name(*font);
            widest = std::max(widest,
                              static_cast<int>(text_extent(dc, name, std::wcslen(name)).cx));
        }
        entries_.push_back(std::make_unique<CQB_VemoFontListItem>(font, this));
    }
    widest_name_ = widest;

    if (measuring_font) {
        SelectObject(dc, old_font);
        DeleteObject(measuring_font);
    }
    if (own_dc) {
        DeleteDC(dc);
    } else {
        ReleaseDC(window, dc);
    }
    return true;
}

void CQB_VemoFontListPainter::Clear() {
    entries_.clear();
}

bool CQB_VemoFontListPainter::RemoveAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return false;
    }
    entries_.erase(entries_.begin() + index);
    return true;
}

CQB_VemoFontListItem* CQB_VemoFontListPainter::GetAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return nullptr;
    }
    return entries_[static_cast<std::size_t>(index)].get();
}
