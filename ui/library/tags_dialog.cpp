// The tags dialog of the library browsers (resource 460).
#include "ui/library/tags_dialog.h"

#include <cwctype>

#include "framework/dialogs/message_box.h"
#include "library/categories.h"
#include "library/entries/file_entry.h"
#include "platform/win/dialog.h"
#include "resources/common_strings.h"
#include "ui/library/library_window.h"

using namespace ::win;

namespace {

constexpr unsigned kTagsInvalidCaption = 180;
constexpr unsigned kTagsSaveFailed = 471;
constexpr unsigned kTagsInvalidEntry = 472;
constexpr unsigned kTagsNoCategory = 473;
constexpr unsigned kTagsBadTitle = 474;
constexpr unsigned kTagsBadArtist = 475;
constexpr unsigned kTagsBadDescription = 534;

std::wstring tags_typed(const CQB_ControlEditBox& box) {
    std::wstring text = box.GetText();
    if (text.size() > CQB_VemoMyLibraryTagsDialog::kMaxRead) {
        text.resize(CQB_VemoMyLibraryTagsDialog::kMaxRead);
    }
    return text;
}

bool tags_fits(const std::wstring& text, std::size_t most) {
    return !text.empty() && text.size() <= most;
}

// What OK may have to put back when the file cannot be written.
struct TagsSnapshot {
    std::wstring title;
    std::wstring artist;
    std::wstring category;
    std::wstring description;
    std::vector<std::wstring> keywords;

    explicit TagsSnapshot(const CQB_VemoFileEntry& entry)
        : title(entry.title.c_str()),
          artist(entry.artist.c_str()),
          category(entry.category.c_str()),
          description(entry.description.c_str()) {
        for (const auto& tag : entry.tags) {
            keywords.emplace_back(tag->c_str());
        }
    }

    void restore(CQB_VemoFileEntry& entry) const {
        entry.title.Set(title.c_str());
        entry.artist.Set(artist.c_str());
        entry.category.Set(category.c_str());
        entry.description.Set(description.c_str());
        entry.ClearTags();
        for (const std::wstring& keyword : keywords) {
            entry.AddTag(keyword.c_str());
        }
    }
};

}  // namespace

namespace tarnix::ui::library {

std::wstring keyword_for_index(const std::wstring& typed) {
    std::wstring out;
    bool gap = false;
    for (wchar_t c : typed) {
        if (std::iswspace(static_cast<wint_t>(c)) != 0) {
            gap = !out.empty();
            continue;
        }
        if (gap) {
            out.push_back(L'-');
            gap = false;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace tarnix::ui::library

bool CQB_VemoMyLibraryTagsDialog::OnInitDialog() {
    tarnix::library::FillCategoryList(categories);
    const HWND self = GetHwnd();
    okButton.AttachToDialogItem(IDOK, self, kResource);
    sourceText.AttachToDialogItem(kSourceText, self, kResource);
    sourceText.SetText(L"");
    categoryList.AttachToDialogItem(kCategoryList, self, kResource);
    categoryList.ResetContent();
    for (const auto& name : categories) {
        categoryList.AddString(name->c_str());
    }
    categoryList.SetSelection(0);
    artistEdit.AttachToDialogItem(kArtistEdit, self, kResource);
    titleEdit.AttachToDialogItem(kTitleEdit, self, kResource);
    for (int i = 0; i < kKeywordEdits; ++i) {
        keywordEdits[static_cast<std::size_t>(i)].AttachToDialogItem(kFirstKeywordEdit + i, self,
                                                                      kResource);
    }
    descriptionEdit.AttachToDialogItem(kDescriptionEdit, self, kResource);
    for (CQB_ControlEditBox* box : {&artistEdit, &titleEdit, &descriptionEdit}) {
        box->SetText(L"");
    }
    for (CQB_ControlEditBox& box : keywordEdits) {
        box.SetText(L"");
    }
    LoadValues();
    return true;
}

void CQB_VemoMyLibraryTagsDialog::LoadValues() {
    if (entry == nullptr) {
        return;
    }
    sourceText.SetText(rules_.source_is_path ? entry->path.GetPath().c_str() : entry->name.c_str());
    titleEdit.SetText(entry->title.c_str());
    artistEdit.SetText(entry->artist.c_str());
    categoryList.SetSelection(tarnix::library::FindCategory(categories, entry->category.c_str()));
    for (std::size_t i = 0; i < keywordEdits.size(); ++i) {
        keywordEdits[i].SetText(i < entry->tags.size() ? entry->tags[i]->c_str() : L"");
    }
    descriptionEdit.SetText(entry->description.c_str());
    if (entry->entry_type == kEntryVemo && rules_.native_read_only) {
        for (CQB_ControlEditBox* box : {&titleEdit, &artistEdit, &descriptionEdit}) {
            box->Enable(false);
        }
        for (CQB_ControlEditBox& box : keywordEdits) {
            box.Enable(false);
        }
        categoryList.Enable(false);
        okButton.Enable(false);
    }
}

bool CQB_VemoMyLibraryTagsDialog::StoreValues() {
    const auto refuse = [this](unsigned message) {
        ShowErrorBoxRes(GetHwnd(), kTagsInvalidCaption, message);
        return false;
    };
    if (entry == nullptr) {
        return refuse(kTagsInvalidEntry);
    }
    const int row = categoryList.GetSelection();
    if (row <= 0 || static_cast<std::size_t>(row) >= categories.size()) {
        return refuse(kTagsNoCategory);
    }
    const std::wstring title = tags_typed(titleEdit);
    const std::wstring category = categories[static_cast<std::size_t>(row)]->c_str();
    const std::wstring artist = tags_typed(artistEdit);
    const std::wstring description = tags_typed(descriptionEdit);
    if (!tags_fits(title, kMaxField)) {
        return refuse(kTagsBadTitle);
    }
    if (!tags_fits(category, kMaxField)) {
        return refuse(kTagsNoCategory);
    }
    if (!tags_fits(artist, kMaxField)) {
        return refuse(kTagsBadArtist);
    }
    if (rules_.stores_description && !tags_fits(description, kMaxDescription)) {
        return refuse(kTagsBadDescription);
    }
    entry->title.Set(title.c_str());
    entry->category.Set(category.c_str());
    entry->artist.Set(artist.c_str());
    if (rules_.stores_description) {
        entry->description.Set(description.c_str());
    }
    entry->ClearTags();
    for (const CQB_ControlEditBox& box : keywordEdits) {
        entry->AddTag(tarnix::ui::library::keyword_for_index(tags_typed(box)).c_str());
    }
    return true;
}

// The design is rewritten in place (an atomic replacement in its own folder); when that or the
// index fails the entry takes its old values back, so grid, index and file still agree.
bool CQB_VemoMyLibraryTagsDialog::on_ok() {
    if (entry == nullptr || (entry->entry_type == kEntryVemo && rules_.native_read_only)) {
        return true;
    }
    const TagsSnapshot before(*entry);
    if (!StoreValues()) {
        return true;
    }
    if (entry->entry_type == kEntrySvg) {
        const bool written = entry->WriteMeta(entry->path);
        if (!written || !UpdateIndex(entry)) {
            if (!written) {
                before.restore(*entry);
            }
            ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kTagsSaveFailed);
            return true;
        }
    }
    EndDialog(IDOK);
    return true;
}

bool CQB_VemoMyLibraryTagsDialog::UpdateIndex(CQB_VemoFileEntry* edited) {
    return view != nullptr && view->UpdateEntryMeta(edited);
}

bool CQB_VemoMyLibraryTagsDialog::Run() {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), HWND(), kDialogNumber) == IDOK;
}

bool CQB_VemoMyLibraryTagsDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDOK) {
        return on_ok();
    }
    if (command_id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}
