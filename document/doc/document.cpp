// The document: construction and reset, pages, media sizes, orientation and the cutter's area.
#include "document/doc/document.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "document/doc/cutter_queries.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/font_cache.h"
#include "document/undo/object_undo_items.h"

std::uint32_t g_page_color_table[kPageColorTableSize] = {};
std::int32_t g_page_color_count = 0;

namespace {

std::int32_t g_document_counter = 0;

constexpr std::int32_t kMinMediaSize = 1000;
constexpr std::int32_t kDefaultMatSize = 12000;

std::wstring autosave_name(std::uint32_t process_id) {
    return L"_vemoauto_" + std::to_wstring(process_id);
}

void delete_if_present(const CQB_FilePath& file) {
    // A failure only leaves the error code behind.
    if (!file.IsEmpty() && file.Exists()) {
        file.DeleteFile();
    }
}

// Inches to thousandths by truncation; false outside 1000..limit (and for NaN).
bool to_thousandths(double units, std::int32_t limit, std::int32_t* out) {
    const double thousandths = std::trunc(units * 1000.0);
    if (!(thousandths >= kMinMediaSize && thousandths <= limit)) {
        return false;
    }
    *out = static_cast<std::int32_t>(thousandths);
    return true;
}

}  // namespace

CQB_VemoDocument::CQB_VemoDocument() : id(++g_document_counter), undo_manager(this, 0) {
    const CQB_AppSettings& settings = GetAppSettings();
    cut_output.order = settings.cutsort_sort;
    cut_output.min_roll_inch = settings.cutsort_min_roll_inch;
    cut_output.switches[0] = settings.cusort_keep_cpth ? 1 : 0;
    cut_output.switches[1] = settings.cutsort_inner ? 1 : 0;
    cut_output.switches[2] = settings.cutsort_min_roll ? 1 : 0;
    cut_output.switches[3] = settings.cutsort_step ? 1 : 0;
    if (g_page_color_count == 0) {
        std::fill(std::begin(g_page_color_table), std::end(g_page_color_table), 0x00FFFFFFu);
        g_page_color_count = kPageColorTableSize;
    }
    font_cache = g_font_lists;
    Reset();
    process_id = static_cast<std::uint32_t>(::getpid());
    autosave_path.SetInTempFolder(autosave_name(process_id).c_str(), true);
    title.Set(L"Untitled");
}

CQB_VemoDocument::~CQB_VemoDocument() {
    current_page = nullptr;
    DeleteAllPages();
    delete_if_present(autosave_path);
    if (tarnix::document::current_document() == this) {
        tarnix::document::set_current_document(nullptr);
    }
}

std::uint32_t CQB_VemoDocument::TakePageId() {
    return static_cast<std::uint32_t>(next_page_id++);
}

void CQB_VemoDocument::DefaultPageName(CQB_WString& out) const {
    out.Format(L"Page %d", next_page_number);
}

void CQB_VemoDocument::CountPageName() {
    ++next_page_number;
}

std::uint32_t CQB_VemoDocument::PeekPageColor() const {
    if (g_page_color_count <= 0) {
        return 0x00FFFFFF;
    }
    const std::int32_t count = std::min(g_page_color_count, kPageColorTableSize);
    const std::int32_t index = page_color_index < 0 || page_color_index >= count ? 0
                                                                                 : page_color_index;
    return g_page_color_table[index];
}

std::uint32_t CQB_VemoDocument::TakePageColor() {
    const std::uint32_t color = PeekPageColor();
    if (g_page_color_count > 0) {
        const std::int32_t count = std::min(g_page_color_count, kPageColorTableSize);
        if (page_color_index < 0 || page_color_index >= count) {
            page_color_index = 0;
        }
        page_color_index = page_color_index + 1 >= count ? 0 : page_color_index + 1;
    }
    return color;
}

void CQB_VemoDocument::GetTextInsertionPoint(double* x, double* y) const {
    *x = insertion_x;
    *y = insertion_y;
}

void CQB_VemoDocument::SetTextInsertionPoint(double x, double y) {
    insertion_x = x;
    insertion_y = y;
    textCaret = {x, y};
}

void CQB_VemoDocument::Reset() {
    next_page_id = 1;
    next_page_number = 1;
    page_color_index = 0;
    delete_if_present(autosave_path);
    mat_kind = 1;
    mat_width = mat_height = kDefaultMatSize;
    material_x = material_y = 0;
    material_width = material_height = kDefaultMatSize;
    orientation = kVertical;
    units = kInches;
    tool_data.tool_kind = 0;
    tool_data.drawing_object = nullptr;
    tool_data.continue_drawing = 0;
    tool_data.drawing_object_removed = 0;
    tool_data.wide_value = 0;
    UpdateCutArea();
    insertion_x = cut_left;
    insertion_y = cut_top;
    current_page = nullptr;
    DeleteAllPages();
}

void CQB_VemoDocument::ResetForLoad() {
    next_page_id = 1;
    next_page_number = 1;
    page_color_index = 0;
    if (font_cache != nullptr) {
        font_cache->ClearDocumentFonts();
    }
    current_page = nullptr;
    DeleteAllPages();
    project_info.Clear();
}

void CQB_VemoDocument::ResetTitle() {
    file_path.SetPath(L"");
    title.Set(L"Untitled");
}

bool CQB_VemoDocument::SetPathAndTitle(const CQB_FilePath& file) {
    file_path.Assign(file);
    return file.GetFileNameTo(title, CQB_FilePath::kNoExtension | CQB_FilePath::kCloudName);
}

void CQB_VemoDocument::MarkSaved() {
    undo_manager.MarkSaved();
    changed_since_save = false;
}

void MarkDocumentChanged(CQB_VemoDocument* document) {
    if (document != nullptr) {
        document->changed_since_save = true;
    }
}

CQB_VemoSelectionList* CurrentSelectionOf(const CQB_VemoDocument* document) {
    CQB_VemoPage* page = CurrentPageOf(document);
    return page != nullptr ? &page->selection : nullptr;
}

void CQB_VemoDocument::SetAutosavePath(const CQB_FilePath& folder) {
    process_id = static_cast<std::uint32_t>(::getpid());
    autosave_path.SetInFolder(folder, autosave_name(process_id).c_str());
}

std::int32_t CQB_VemoDocument::GetCurrentPageIndex() const {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (current_page != nullptr && pages[i].get() == current_page) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

CQB_VemoPage* CQB_VemoDocument::FindPage(std::uint32_t page_id) const {
    for (const auto& page : pages) {
        if (page != nullptr && page->id == page_id) {
            return page.get();
        }
    }
    return nullptr;
}

bool CQB_VemoDocument::ReplacePage(std::unique_ptr<CQB_VemoPage>& page, std::uint32_t page_id) {
    if (page == nullptr) {
        return false;
    }
    for (auto& slot : pages) {
        if (slot != nullptr && slot->id == page_id) {
            const bool was_current = slot.get() == current_page;
            slot = std::move(page);
            if (was_current) {
                current_page = slot.get();
            }
            return true;
        }
    }
    return false;
}

bool CQB_VemoDocument::DeletePageAt(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(pages.size()) ||
        pages[static_cast<std::size_t>(index)] == nullptr) {
        return false;
    }
    current_page = nullptr;
    if (pages.size() > 1) {
        pages.erase(pages.begin() + index);
        current_page = pages[static_cast<std::size_t>(std::max(index - 1, 0))].get();
    } else {
        pages.clear();
    }
    ++g_change_counter;
    return true;
}

bool CQB_VemoDocument::DeletePageWithUndo(CQB_VemoPage* page,
                                          tarnix::document::UndoAction* action) {
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [page](const auto& entry) { return entry.get() == page; });
    if (pages.empty() || found == pages.end()) {
        return false;
    }
    const auto index = static_cast<std::int32_t>(found - pages.begin());
    current_page = nullptr;
    std::unique_ptr<CQB_VemoPage> removed = std::move(*found);
    pages.erase(found);
    if (action != nullptr) {
        action->AppendItem(
            std::make_unique<CQB_UndoActionItem_Vemo_DeletePage>(std::move(removed), index));
    }
    if (!pages.empty()) {
        current_page = pages[static_cast<std::size_t>(std::max(index - 1, 0))].get();
    } else {
        // A document always keeps a page: a fresh one takes the place of the last.
        AppendCurrentPage(std::make_unique<CQB_VemoPage>(this));
        ++g_change_counter;
        if (action != nullptr) {
            action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddPage>(current_page, 0));
        }
    }
    ++g_change_counter;
    return true;
}

CQB_VemoPage* CQB_VemoDocument::AppendCurrentPage(std::unique_ptr<CQB_VemoPage> page) {
    pages.push_back(std::move(page));
    current_page = pages.back().get();
    return current_page;
}

bool CQB_VemoDocument::MovePage(std::int32_t from, std::int32_t to) {
    if (from < 0 || from >= static_cast<std::int32_t>(pages.size())) {
        return false;
    }
    const CQB_VemoPage* moving = pages[static_cast<std::size_t>(from)].get();
    MovePointerInVector(pages, from, to);
    return pages[static_cast<std::size_t>(from)].get() != moving;
}

void CQB_VemoDocument::DeleteAllPages() {
    current_page = nullptr;
    pages.clear();
}

double CQB_VemoDocument::ThousandthsToUnits(std::int32_t thousandths) {
    return thousandths / 1000 + (thousandths % 1000) / 1000.0;
}

bool CQB_VemoDocument::set_media(double width, double height) {
    mat_width = static_cast<std::int32_t>(width);
    mat_height = static_cast<std::int32_t>(height);
    UpdateCutArea();
    material_width = mat_width;
    material_height = mat_height;
    return true;
}

bool CQB_VemoDocument::SetMediaSizeThousandths(std::int32_t width, std::int32_t height) {
    if (width < kMinMediaSize || width > max_media_width || height < kMinMediaSize ||
        height > max_media_length) {
        return false;
    }
    return set_media(width, height);
}

bool CQB_VemoDocument::SetMediaSize(double width, double height) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (!to_thousandths(width, max_media_width, &w) ||
        !to_thousandths(height, max_media_length, &h)) {
        return false;
    }
    return set_media(w, h);
}

bool CQB_VemoDocument::SetMediaSizeThousandthsSwapped(std::int32_t a, std::int32_t b) {
    if (a < kMinMediaSize || a > max_media_length || b < kMinMediaSize || b > max_media_width) {
        return false;
    }
    return set_media(b, a);
}

bool CQB_VemoDocument::SetMediaSizeSwapped(double a, double b) {
    std::int32_t h = 0;
    std::int32_t w = 0;
    if (!to_thousandths(a, max_media_length, &h) || !to_thousandths(b, max_media_width, &w)) {
        return false;
    }
    return set_media(w, h);
}

void CQB_VemoDocument::GetMaterialSize(double* width, double* height) const {
    const double w = ThousandthsToUnits(material_width);
    const double h = ThousandthsToUnits(material_height);
    *width = orientation == kVertical ? h : w;
    *height = orientation == kVertical ? w : h;
}

std::int32_t CQB_VemoDocument::UpdateCutArea() {
    const double w = ThousandthsToUnits(mat_width);
    const double h = ThousandthsToUnits(mat_height);
    tarnix::document::CutterMargins margins;
    const tarnix::document::CutterQueries* queries = tarnix::document::cutter_queries();
    if (CQB_VemoCutter* cutter = GetActiveCutter(); cutter != nullptr && queries != nullptr) {
        margins = queries->GetMargins(*cutter);
    }
    cut_left = margins.left;
    cut_top = margins.top;
    cut_right = w - margins.right;
    cut_bottom = h - margins.bottom;
    return static_cast<std::int32_t>(w + 0.5);
}

void CQB_VemoDocument::SetOrientation(std::int32_t new_orientation, bool rotate) {
    double angle = 0;
    if (new_orientation != orientation) {
        angle = new_orientation == kHorizontal ? 90.0 : -90.0;
        MarkActiveRegMarksChanged();
    }
    orientation = new_orientation;
    UpdateCutArea();
    if (!rotate || angle == 0) {
        return;
    }
    const double mat_h = ThousandthsToUnits(mat_height);
    for (const auto& page : pages) {
        CQB_VemoObject* root = page != nullptr ? page->GetRoot() : nullptr;
        if (root == nullptr) {
            continue;
        }
        for (const auto& layer : root->children) {
            double x = 0;
            double y = 0;
            double w = 0;
            double h = 0;
            layer->GetPosition(&x, &y);
            layer->GetSize(&w, &h);
            layer->RotateSkew(angle, angle, 0, 0, kTransformKeep);
            layer->UpdateBounds();
            if (angle < 0) {
                layer->SetPosition(mat_h - (h + y), x);
            } else {
                layer->SetPosition(y, mat_h - (w + x));
            }
        }
    }
}

void CQB_VemoDocument::GetCutterOrigin(double* x, double* y) const {
    *x = 0;
    *y = 0;
    const tarnix::document::CutterQueries* queries = tarnix::document::cutter_queries();
    CQB_VemoCutter* cutter = GetActiveCutter();
    if (cutter == nullptr || queries == nullptr) {
        return;
    }
    const double w = ThousandthsToUnits(mat_width);
    const double h = ThousandthsToUnits(mat_height);
    const bool horizontal = orientation == kHorizontal;
    switch (queries->GetOriginCorner(*cutter)) {
        case tarnix::document::kOriginTopLeft:
            *y = horizontal ? h : 0;
            break;
        case tarnix::document::kOriginTopRight:
            *x = horizontal ? 0 : h;
            break;
        case tarnix::document::kOriginBottomLeft:
            *x = horizontal ? w : 0;
            *y = horizontal ? h : w;
            break;
        case tarnix::document::kOriginBottomRight:
            *x = horizontal ? w : h;
            *y = horizontal ? 0 : w;
            break;
        default:
            break;
    }
}
