// What the Object and Effects menus' dialogs are built with: each effect dialog makes its effect
// and takes its kind.
#include "ui/mainwindow/object_dialogs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "document/objects/object.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/file_dialog.h"
#include "operations/effects/guide_warps.h"
#include "operations/effects/point_effects.h"
#include "operations/effects/shadow_effects.h"
#include "operations/effects/wrap_effects.h"

namespace tarnix::ui {

namespace {

struct KindResource {
    std::int32_t kind;
    int resource;
};

constexpr std::array<KindResource, 12> kFxResources{{
    {1, 817},
    {2, 819},
    {3, 861},
    {4, 943},
    {5, 820},
    {6, 942},
    {7, 941},
    {10, 805},
    {16, 807},
    {17, 808},
    {18, 809},
    {20, 810},
}};

constexpr std::array<KindResource, 4> kImageFxResources{{
    {1, CQB_VemoImageFxDialog_BlackWhite::kResource},
    {2, CQB_VemoImageFxDialog_Brightness::kResource},
    {3, CQB_VemoImageFxDialog_Grayscale::kResource},
    {4, CQB_VemoImageFxDialog_Halftone::kResource},
}};

template <std::size_t N>
int resource_of(const std::array<KindResource, N>& table, std::int32_t kind) {
    const auto* found = std::find_if(table.begin(), table.end(),
                                     [kind](const KindResource& row) { return row.kind == kind; });
    return found == table.end() ? 0 : found->resource;
}

}  // namespace

int FxDialogResource(std::int32_t kind) {
    return resource_of(kFxResources, kind);
}

int ImageFxDialogResource(std::int32_t kind) {
    return resource_of(kImageFxResources, kind);
}

}  // namespace tarnix::ui

CQB_VemoChooseFolderUI::CQB_VemoChooseFolderUI(CQB_FileDialogOptions* options,
                                               CQB_VemoWorkspaceUI* workspace)
    : CQB_VemoChooseFileUI(options, workspace), result_(std::make_unique<CQB_FileDialogResult>()) {}

CQB_VemoChooseFolderUI::~CQB_VemoChooseFolderUI() {
    result_event_.ClearHandlers();
}

bool CQB_VemoChooseFileUI::add_set(const wchar_t* description,
                                   std::initializer_list<const wchar_t*> combined,
                                   std::initializer_list<const wchar_t*> singles) {
    if (options_ == nullptr) {
        return false;
    }
    options_->flags |= kFileDialogFilters;
    options_->filters.AddType(description, combined.size(), combined.begin());
    for (const wchar_t* pattern : singles) {
        options_->filters.AddTypeForPattern(pattern);
    }
    options_->filters.AddAllFiles();
    return true;
}

bool CQB_VemoChooseFileUI::SetProjectFilters() {
    return add_set(L"All Korrand Projects (*.plyx5, *.plyx4, *.plyx3, *.plyx2, *.plyx)",
                   {L"*.plyx5", L"*.plyx4", L"*.plyx3", L"*.plyx2", L"*.plyx"},
                   {L"*.plyx5", L"*.plyx4", L"*.plyx3", L"*.plyx2", L"*.plyx"});
}

bool CQB_VemoChooseFileUI::SetReadableFileFilters() {
    // The combined type leaves "*.plyx5" out; its own type offers it.
    return add_set(L"Readable Files (*.svg, *.plyx, *.pdf, *.eps, *.ai, *.wpc)",
                   {L"*.svg", L"*.pdf", L"*.eps", L"*.wpc", L"*.ai", L"*.plyx", L"*.plyx2",
                    L"*.plyx3", L"*.plyx4"},
                   {L"*.svg", L"*.plyx5", L"*.plyx4", L"*.plyx3", L"*.plyx2", L"*.plyx", L"*.pdf",
                    L"*.eps", L"*.ai", L"*.wpc"});
}

bool CQB_VemoChooseFileUI::SetImageFilters() {
    return add_set(L"Readable Files (*.bmp, *.gif, *.jpg, *.png, *.tiff)",
                   {L"*.bmp", L"*.gif", L"*.jpg", L"*.png", L"*.tiff"},
                   {L"*.bmp", L"*.gif", L"*.jpg", L"*.png", L"*.tiff"});
}

bool CQB_VemoChooseFileUI::SetFontFilters() {
    return add_set(L"Readable Files (*.ttf, *.otf, *.opf)", {L"*.ttf", L"*.otf", L"*.opf"},
                   {L"*.ttf", L"*.otf", L"*.opf"});
}
