#include "ui/library/library_browser_model.h"

#include <algorithm>
#include <string_view>

#include "core/files/file_path.h"
#include "library/entries/file_entry.h"
#include "platform/sys/files.h"
#include "platform/sys/text_case.h"

namespace tarnix::ui::library {

namespace {
// Folder trees deeper than this come from links that loop.
constexpr int kMaxCountedDepth = 32;
}  // namespace

int count_folder_contents(const CQB_FilePath& folder, int depth) {
    CQB_FilePathList items;
    if (depth > kMaxCountedDepth || folder.IsShortcut() || !folder.ListFolder(items)) {
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ++count;
        if (tarnix::platform::is_directory(items[i].GetPathUtf8()) && !items[i].IsShortcut()) {
            count += count_folder_contents(items[i], depth + 1);
        }
    }
    return count;
}

std::wstring folder_label(const CQB_VemoFileEntry& folder) {
    std::wstring label = folder.title.c_str();
    if (!folder.files.empty()) {
        label += L" (" + std::to_wstring(folder.files.size()) + L")";
    }
    if (label.size() > kMaxFolderLabel) {
        label.resize(kMaxFolderLabel);
    }
    return label;
}

std::wstring full_folder_label(const CQB_VemoFileEntry& folder) {
    std::wstring label = folder.name.c_str();
    if (!folder.files.empty()) {
        label += L" (" + std::to_wstring(folder.files.size()) + L")";
    }
    return label;
}

int download_view_index(const std::wstring& path) {
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos) {
        return -1;
    }
    const std::wstring extension = tarnix::platform::lower_case(path.substr(dot + 1));
    if (extension == L"vemo" || extension == L"vemo2") {
        return 0;
    }
    for (const std::wstring_view project : {L"plyx3", L"plyx4", L"plyx5", L"plyx6"}) {
        if (extension == project) {
            return 2;
        }
    }
    return -1;
}

void ThumbnailGridLayout::Layout(int view_width, int count, double zoom) {
    cell_ = std::clamp(zoom, 0.25, 4.0) * kBaseCell;
    columns_ = std::max(1, static_cast<int>(view_width / cell_));
    count_ = std::max(0, count);
    rows_ = (count_ + columns_ - 1) / columns_;
}

void ThumbnailGridLayout::CellRect(int index, int out[4]) const {
    const int cell = Cell();
    out[0] = index % columns_ * cell;
    out[1] = index / columns_ * cell;
    out[2] = out[0] + cell;
    out[3] = out[1] + cell;
}

int ThumbnailGridLayout::IndexAt(int x, int y) const {
    const int cell = Cell();
    if (x < 0 || y < 0 || cell <= 0) {
        return -1;
    }
    const int column = x / cell;
    const int row = y / cell;
    if (column >= columns_) {
        return -1;
    }
    const int in_x = x - column * cell;
    const int in_y = y - row * cell;
    if (in_x < kCellInset || in_y < kCellInset || in_x > cell - kCellInset ||
        in_y > cell - kCellInset) {
        return -1;
    }
    const long long index = static_cast<long long>(row) * columns_ + column;
    return index < count_ ? static_cast<int>(index) : -1;
}

}  // namespace tarnix::ui::library
