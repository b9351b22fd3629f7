// The library import dialogs: the batch, its fields, the check on OK and the run on a worker.
#include "ui/dialogs/library_import/import_dialogs.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "core/draw/image.h"
#include "core/text/color.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "imaging/import/media_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "library/categories.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr unsigned kPreparingData = 509;
constexpr unsigned kRemoveQuestionType = 0x33;
constexpr const wchar_t* kCategoryPrompt = L"<Select a Category>";
// The preview's ground where no picture is shown: white, as the list beside it.
constexpr std::uint32_t kImportPreviewGround = 0xFFFFFF;

int import_sort_compare(const CQB_FilePath& a, const CQB_FilePath& b) {
    return wcscasecmp(a.GetFileName().c_str(), b.GetFileName().c_str());
}

}  // namespace

void CQB_VemoImportRun::Hold() {
    std::lock_guard<std::mutex> hold(gate_mutex_);
    held_ = true;
}

void CQB_VemoImportRun::Release() {
    {
        std::lock_guard<std::mutex> hold(gate_mutex_);
        held_ = false;
    }
    gate_.notify_all();
}

void CQB_VemoImportRun::WaitWhileHeld() {
    std::unique_lock<std::mutex> hold(gate_mutex_);
    gate_.wait(hold, [this] { return !held_; });
}

void StartImportWorker(CQB_VemoImportRun& run) {
    if (run.thread.joinable()) {
        run.thread.join();
    }
    run.error_code = 0;
    run.thread = std::thread(ImportWorkerThreadProc, &run);
}

void ImportWorkerThreadProc(CQB_VemoImportRun* run) {
    run->error_code = 0;
    run->outcome = 0;
    if (run->progress != nullptr) {
        run->progress->SetStatusTextId(kPreparingData);
    }
    run->started = true;
    run->WaitWhileHeld();
    if (!run->package->Build(run->destination, run->options, run->progress)) {
        run->outcome = 1;
        run->error_code = run->package->status;
    }
    if (run->progress != nullptr) {
        run->progress->SetFinished(true);
    }
}

// ---- The shared dialog ------------------------------------------------------------------------

CQB_VemoImportDialogBase::CQB_VemoImportDialogBase(const CQB_VemoImportDialogSpec& spec,
                                                   const CQB_MediaImporterRegistry* importers,
                                                   CQB_VemoOnlineAccount* account,
                                                   CQB_FilePath destination)
    : spec_(spec),
      importers_(importers),
      account_(account),
      destination_(std::move(destination)),
      package_(importers) {}

CQB_VemoImportDialogBase::~CQB_VemoImportDialogBase() {
    if (run_.thread.joinable()) {
        run_.thread.join();
    }
}

INT_PTR CQB_VemoImportDialogBase::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(spec_.resource), owner, spec_.dialog_number);
}

bool CQB_VemoImportDialogBase::OnInitDialog() {
    const HWND self = GetHwnd();
    auto bind = [&](CQB_Control& control, int id) {
        if (control.AttachToDialogItem(id, self, spec_.dialog_number)) {
            AddControl(&control);
        }
    };
    bind(list_, spec_.list);
    CQB_WString header;
    const struct {
        unsigned text;
        int width;
    } columns[] = {{kTitleHeader, kTitleWidth}, {kTypeHeader, kTypeWidth},
                   {kCategoryHeader, kCategoryWidth}};
    for (int i = 0; i < 3; ++i) {
        header.LoadResource(columns[i].text);
        list_.InsertColumn(i, header.c_str(), columns[i].width);
    }
    bind(add_, spec_.add_button);
    bind(remove_, spec_.remove_button);
    bind(remove_all_, spec_.remove_all_button);
    categories_.clear();
    FillCategoryList();
    bind(source_, spec_.source_text);
    source_.SetText(L"");
    bind(category_, spec_.category_list);
    category_.ResetContent();
    for (const auto& name : categories_) {
        category_.AddString(name->c_str());
    }
    category_.SetSelection(0);
    bind(title_, spec_.title_box);
    for (int i = 0; i < 4; ++i) {
        bind(keywords_[i], spec_.keyword_boxes[i]);
    }
    bind(description_, spec_.description_box);
    bind(image_, spec_.image);
    image_.SetBackground(CQB_Color::FromColorRef(kImportPreviewGround));
    LoadValues();
    return true;
}

void CQB_VemoImportDialogBase::LoadValues() {
    FillItemList();
    ShowSelectionFields();
    remove_.Enable(!edited_.Items().empty());
    remove_all_.Enable(list_.GetItemCount() > 0);
}

bool CQB_VemoImportDialogBase::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    if (command_id == IDOK) {
        Import();
        return true;
    }
    if (command_id == IDCANCEL) {
        // Nothing is written; a run in progress ends first (its window holds the loop).
        if (!running_) {
            EndDialog(IDCANCEL);
        }
        return true;
    }
    if (command_id == spec_.add_button) {
        AddFiles();
        return true;
    }
    if (command_id == spec_.remove_button) {
        RemoveSelected();
        return true;
    }
    if (command_id == spec_.remove_all_button) {
        RemoveAll();
        return true;
    }
    if (command_id == spec_.category_list) {
        if (code == CBN_SELCHANGE) {
            OnCategoryChosen();
        }
        return true;
    }
    if (command_id == spec_.title_box) {
        if (code == EN_KILLFOCUS) {
            OnTitleLeft();
        }
        return true;
    }
    return false;
}

bool CQB_VemoImportDialogBase::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    if (control_id == spec_.list && notify != nullptr && notify->code == NM_CLICK) {
        OnListClick();
        return true;
    }
    return false;
}

std::int32_t CQB_VemoImportDialogBase::FindCategory(const wchar_t* text) const {
    if (text == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        if (std::wcscmp(categories_[i]->c_str(), text) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

const wchar_t* CQB_VemoImportDialogBase::KindText(std::int32_t sub_kind) {
    switch (sub_kind) {
        case CQB_VemoPublishItem::kSubDesign:
            return L"Cut";
        case 1:
            return L"Print2Cut";
        case CQB_VemoPublishItem::kSubPattern:
            return L"Pattern";
        case CQB_VemoPublishItem::kSubFont:
            return L"Font";
        default:
            return L"Unknown";
    }
}

void CQB_VemoImportDialogBase::AddFiles() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogMultiple;
    AddFilters(options->filters);
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> chooser(
        new CQB_FileOpenDialog());
    std::vector<CQB_FilePath> chosen;
    bool chose = false;
    chooser->Run(std::move(options), GetHwnd(), [&](CQB_FileDialog* run) {
        const CQB_FileDialogResult* result = run->Result();
        if (result == nullptr || !result->success) {
            return;
        }
        chose = true;
        chosen.push_back(result->first_path);
        chosen.insert(chosen.end(), result->further_paths.begin(), result->further_paths.end());
    });
    if (chose) {
        OnFilesChosen(chosen);
    }
}

void CQB_VemoImportDialogBase::OnFilesChosen(const std::vector<CQB_FilePath>& paths) {
    ApplyFieldsToSelection(false);
    std::vector<CQB_FilePath> sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CQB_FilePath& a, const CQB_FilePath& b) {
        return import_sort_compare(a, b) < 0;
    });
    std::vector<CQB_VemoPublishItem*> added;
    for (const CQB_FilePath& path : sorted) {
        CQB_VemoPublishItem* item = package_.AddItemFromFile(path);
        if (item == nullptr) {
            continue;
        }
        item->price = 0;
        if (item->kind == CQB_VemoPublishItem::kKindImage) {
            item->sub_kind = CQB_VemoPublishItem::kSubPattern;
        } else if (item->kind == CQB_VemoPublishItem::kKindFont) {
            item->sub_kind = CQB_VemoPublishItem::kSubFont;
        } else if (spec_.designs) {
            item->sub_kind = CQB_VemoPublishItem::kSubDesign;
        }
        added.push_back(item);
    }
    FillItemList();
    edited_.Clear();
    for (CQB_VemoPublishItem* item : added) {
        edited_.AddItem(item);
    }
    if (!added.empty()) {
        select_row(static_cast<int>(package_.Items().size()) - 1);
    }
    remove_.Enable(!added.empty());
    ShowSelectionFields();
}

std::vector<std::size_t> CQB_VemoImportDialogBase::selected_rows() const {
    const int count = list_.GetSelectedIndices(nullptr);
    std::vector<int> rows(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) {
        list_.GetSelectedIndices(rows.data());
    }
    return std::vector<std::size_t>(rows.begin(), rows.end());
}

void CQB_VemoImportDialogBase::select_row(int row) {
    LVITEMW state;
    state.state = 0;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    if (row < 0) {
        return;
    }
    state.state = LVIS_SELECTED;
    SendMessageW(list_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
}

void CQB_VemoImportDialogBase::RemoveSelected() {
    const std::vector<std::size_t> rows = selected_rows();
    if (rows.empty()) {
        return;
    }
    int answer = IDCANCEL;
    auto* request = new CQB_MessageBox(GetHwnd(), kRemoveQuestionType, {}, &answer);
    CQB_MessageBox::Show(request, L"Remove", L"Are you sure you want to Remove %d Files",
                         static_cast<int>(rows.size()));
    if (answer == IDYES) {
        OnRemoveSelectedConfirmed(rows);
    }
}

void CQB_VemoImportDialogBase::OnRemoveSelectedConfirmed(const std::vector<std::size_t>& indices) {
    edited_.Clear();
    ShowSelectionFields();
    package_.RemoveAtIndices(indices.size(), indices.data());
    FillItemList();
    if (!package_.Items().empty()) {
        edited_.AddItem(package_.Items().front().get());
        select_row(0);
        // The remaining item is the edited one: its values show at once.
        ShowSelectionFields();
    }
    remove_.Enable(!selected_rows().empty());
}

void CQB_VemoImportDialogBase::RemoveAll() {
    int answer = IDCANCEL;
    auto* request = new CQB_MessageBox(GetHwnd(), kRemoveQuestionType, {}, &answer);
    CQB_MessageBox::Show(request, L"Remove All", L"Are you sure you want to Remove All Files");
    if (answer == IDYES) {
        OnRemoveAllConfirmed();
    }
}

void CQB_VemoImportDialogBase::OnRemoveAllConfirmed() {
    edited_.Clear();
    package_.RemoveAll();
    FillItemList();
    remove_.Enable(false);
}

void CQB_VemoImportDialogBase::OnListClick() {
    ApplyFieldsToSelection(false);
    const std::vector<std::size_t> rows = selected_rows();
    remove_.Enable(!rows.empty());
    edited_.Clear();
    for (const std::size_t row : rows) {
        edited_.AddItem(package_.ItemAt(row));
    }
    ShowSelectionFields();
}

void CQB_VemoImportDialogBase::OnCategoryChosen() {
    const int entry = category_.GetSelection();
    if (entry > 0 && static_cast<std::size_t>(entry) < categories_.size()) {
        edited_.SetTextForAll(*categories_[static_cast<std::size_t>(entry)]);
    }
    RefreshListKeepSelection();
}

void CQB_VemoImportDialogBase::OnTitleLeft() {
    if (edited_.Items().size() != 1) {
        return;
    }
    std::wstring text = title_.GetText();
    text.resize(std::min(text.size(), kMaxFieldChars));
    edited_.Items().front()->title.Set(text.c_str());
    RefreshListKeepSelection();
}

bool CQB_VemoImportDialogBase::ApplyFieldsToSelection(bool validate) {
    const std::vector<CQB_VemoPublishItem*>& items = edited_.Items();
    if (items.empty()) {
        return true;
    }
    auto read = [](const CQB_ControlEditBox& box) {
        std::wstring text = box.GetText();
        text.resize(std::min(text.size(), kMaxFieldChars));
        return text;
    };
    if (items.size() == 1) {
        const std::wstring title = read(title_);
        if (title.empty()) {
            if (validate) {
                ShowErrorBoxRes(GetHwnd(), tarnix::ui::kImportInvalidCaption,
                                tarnix::ui::kImportNeedsTitle);
            }
            return false;
        }
        items.front()->title.Set(title.c_str());
    }
    const int entry = category_.GetSelection();
    if (entry > 0 && static_cast<std::size_t>(entry) < categories_.size()) {
        edited_.SetTextForAll(*categories_[static_cast<std::size_t>(entry)]);
    }
    void (CQB_VemoPublishList::*const setters[4])(const CQB_WString&) = {
        &CQB_VemoPublishList::SetKeyword1ForAll, &CQB_VemoPublishList::SetKeyword2ForAll,
        &CQB_VemoPublishList::SetKeyword3ForAll, &CQB_VemoPublishList::SetKeyword4ForAll};
    for (int i = 0; i < 4; ++i) {
        const std::wstring text = read(keywords_[i]);
        if (!text.empty()) {
            (edited_.*setters[i])(CQB_WString(text.c_str()));
        }
    }
    if (const std::wstring text = read(description_); !text.empty()) {
        edited_.SetDescriptionForAll(CQB_WString(text.c_str()));
    }
    return true;
}

void CQB_VemoImportDialogBase::EnableFields(bool enable, bool empty) {
    CQB_ControlEditBox* boxes[] = {&title_,       &keywords_[0], &keywords_[1],
                                   &keywords_[2], &keywords_[3], &description_};
    for (CQB_ControlEditBox* box : boxes) {
        if (empty) {
            box->SetText(L"");
        }
        box->Enable(enable);
    }
    category_.Enable(enable);
}

void CQB_VemoImportDialogBase::ShowSelectionFields() {
    const std::vector<CQB_VemoPublishItem*>& items = edited_.Items();
    if (items.empty()) {
        EnableFields(false, true);
        image_.FillBackground(true);
        return;
    }
    EnableFields(true, false);
    const CQB_VemoPublishItem& first = *items.front();
    if (items.size() == 1) {
        title_.SetText(first.title.c_str());
        source_.SetText(first.source_path.GetFileName(0).c_str());
        show_preview(first);
    } else {
        source_.SetText(kMultipleItems);
        title_.SetText(L"");
        title_.Enable(false);
        image_.FillBackground(true);
    }
    category_.SetSelection(edited_.Differs(CQB_VemoPublishList::kDiffersCategory)
                               ? 0
                               : FindCategory(first.category.c_str()));
    const struct {
        std::size_t flag;
        const CQB_WString& text;
        CQB_ControlEditBox& box;
    } texts[] = {{CQB_VemoPublishList::kDiffersKeyword1, first.keyword1, keywords_[0]},
                 {CQB_VemoPublishList::kDiffersKeyword2, first.keyword2, keywords_[1]},
                 {CQB_VemoPublishList::kDiffersKeyword3, first.keyword3, keywords_[2]},
                 {CQB_VemoPublishList::kDiffersKeyword4, first.keyword4, keywords_[3]},
                 {CQB_VemoPublishList::kDiffersDescription, first.description, description_}};
    for (const auto& text : texts) {
        text.box.SetText(edited_.Differs(text.flag) ? L"" : text.text.c_str());
    }
}

void CQB_VemoImportDialogBase::show_preview(const CQB_VemoPublishItem& item) {
    std::unique_ptr<CQB_MediaImporter> reader =
        importers_ != nullptr && !item.preview_path.IsEmpty() ? importers_->LoadFile(item.preview_path)
                                                             : nullptr;
    CQB_Image picture;
    if (reader == nullptr || !reader->CopyToImage(0, picture, nullptr, 24) ||
        !image_.SetImage(picture, 0)) {
        image_.FillBackground(true);
    }
}

void CQB_VemoImportDialogBase::FillItemList() {
    list_.DeleteAllItems();
    const auto& items = package_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        CQB_VemoPublishItem& item = *items[i];
        std::wstring title = item.title.c_str();
        CQB_ControlListView::Item row;
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.item = static_cast<int>(i);
        row.text = title.data();
        row.data = reinterpret_cast<std::intptr_t>(&item);
        const int index = list_.InsertItem(row);
        if (index < 0) {
            continue;
        }
        std::wstring cells[] = {KindText(item.sub_kind), item.category.c_str()};
        for (int column = 1; column <= 2; ++column) {
            CQB_ControlListView::Item cell;
            cell.mask = LVIF_TEXT;
            cell.item = index;
            cell.sub_item = column;
            cell.text = cells[column - 1].data();
            list_.SetItem(cell);
        }
    }
    remove_all_.Enable(!items.empty());
}

void CQB_VemoImportDialogBase::RefreshListKeepSelection() {
    const std::vector<std::size_t> rows = selected_rows();
    FillItemList();
    LVITEMW state;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    for (const std::size_t row : rows) {
        SendMessageW(list_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
    }
}

void CQB_VemoImportDialogBase::Import() {
    // One run at a time: a second OK while the worker writes would share its package.
    if (running_) {
        return;
    }
    if (!ApplyFieldsToSelection(true)) {
        return;
    }
    for (const auto& item : package_.Items()) {
        item->include = 1;
    }
    if (!tarnix::ui::CheckImportAndAskReplace(GetHwnd(), package_, destination_, account_, ask_)) {
        return;
    }
    package_.SetName(CQB_WString(kPackageName));
    if (RunImport()) {
        EndDialog(IDOK);
    }
}

bool CQB_VemoImportDialogBase::RunImport() {
    if (running_) {
        return false;
    }
    std::unique_ptr<CQB_VemoPublishProgressDialogBase> progress = MakeProgressDialog();
    run_.package = &package_;
    run_.progress = progress.get();
    run_.destination = destination_;
    run_.options = 0;
    run_.error_code = 0;
    run_.outcome = 0;
    run_.started = false;
    running_ = true;
    ++runs_started_;
    // Owned by this dialog, so this dialog takes no input while the run lasts.
    progress->Run(GetHwnd());
    if (run_.thread.joinable()) {
        run_.thread.join();
    }
    running_ = false;
    run_.progress = nullptr;
    progress.reset();
    // A progress window that could not open started no worker: nothing was written.
    if (!run_.started) {
        ShowErrorBoxRes(GetHwnd(), tarnix::ui::kImportInvalidCaption,
                        tarnix::ui::kImportInvalidInput);
        return false;
    }
    if (run_.outcome == 1) {
        ShowErrorBoxRes(GetHwnd(), tarnix::ui::kImportInvalidCaption,
                        tarnix::ui::ImportValidationText(run_.error_code));
        return false;
    }
    return true;
}

// ---- The two dialogs --------------------------------------------------------------------------

const CQB_VemoImportDialogSpec CQB_VemoImportPatternsDialog::kSpec = {
    535, 535, 1729, 1730, 1731, 1732, 1704, 1705, 1706, {1707, 1708, 1709, 1710}, 1711, 1712,
    false};

const CQB_VemoImportDialogSpec CQB_VemoImportShapesDialog::kSpec = {
    537, CQB_VemoImportShapesDialog::kDialogNumber, 1733, 1702, 1703, 1600, 1720, 1721, 1722,
    {1723, 1724, 1725, 1726}, 1727, 1728, true};

std::unique_ptr<CQB_VemoPublishProgressDialogBase>
CQB_VemoImportPatternsDialog::MakeProgressDialog() {
    return std::make_unique<CQB_VemoImportPatternsProgressDialog>(*this);
}

void CQB_VemoImportPatternsDialog::AddFilters(CQB_FileTypeFilterList& filters) const {
    static const wchar_t* const kAllImages[] = {L"*.bmp", L"*.gif", L"*.jpg", L"*.png", L"*.tiff"};
    filters.AddType(L"All Images", std::size(kAllImages), kAllImages);
    for (const wchar_t* pattern : {L"*.bmp", L"*.gif", L"*.jpg", L"*.png"}) {
        filters.AddTypeForPattern(pattern);
    }
    filters.AddAllFiles();
}

void CQB_VemoImportPatternsDialog::FillCategoryList() {
    categories_.push_back(std::make_unique<CQB_WString>(kCategoryPrompt));
    for (const wchar_t* name : tarnix::library::PatternCategoryNames()) {
        categories_.push_back(std::make_unique<CQB_WString>(name));
    }
}

std::unique_ptr<CQB_VemoPublishProgressDialogBase> CQB_VemoImportShapesDialog::MakeProgressDialog() {
    return std::make_unique<CQB_VemoImportShapesProgressDialog>(*this);
}

void CQB_VemoImportShapesDialog::AddFilters(CQB_FileTypeFilterList& filters) const {
    static const wchar_t* const kReadable[] = {L"*.svg", L"*.svgz", L"*.eps", L"*.pdf", L"*.ai"};
    filters.AddType(L"All Readable Files", std::size(kReadable), kReadable);
    for (const wchar_t* pattern : {L"*.svg", L"*.svgz", L"*.pdf", L"*.eps", L"*.ai"}) {
        filters.AddTypeForPattern(pattern);
    }
    filters.AddAllFiles();
}

void CQB_VemoImportShapesDialog::FillCategoryList() {
    CQB_VemoDesignCategoryList list;
    list.BuildCategories();
    for (auto& name : list.names) {
        categories_.push_back(std::move(name));
    }
}

bool CQB_VemoImportPatternsProgressDialog::OnInitDialog() {
    CQB_VemoPublishProgressDialogBase::OnInitDialog();
    StartImportWorker(dialog_.ImportRun());
    return true;
}

bool CQB_VemoImportShapesProgressDialog::OnInitDialog() {
    CQB_VemoPublishProgressDialogBase::OnInitDialog();
    StartImportWorker(dialog_.ImportRun());
    return true;
}
