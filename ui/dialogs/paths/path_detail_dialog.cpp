// Path Details: the path commands of the selected objects beside a preview.
#include "ui/dialogs/paths/path_detail_dialog.h"

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "framework/controls/control_class.h"
#include "geometry/path/path_list.h"
#include "platform/win/list_controls.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

// Object trees come from project files; a walk deeper than this is a damaged tree.
constexpr int kMaxDepth = 1000;

double inches(double units) {
    return units / kInternalUnitsPerInch;
}

void list_sub_path(const CQB_VemoSubPath& sub_path, tarnix::geometry::PathCommandList* commands,
                   std::vector<std::wstring>* texts) {
    const std::size_t first = commands->size();
    sub_path.AppendPathCommands(commands);
    for (std::size_t i = first; i < commands->size(); ++i) {
        std::wstring text = tarnix::ui::path_command_text(*(*commands)[i]);
        if (sub_path.closed && i + 1 == commands->size()) {
            text += L" close";
        }
        texts->push_back(std::move(text));
    }
}

void list_object(const CQB_VemoObject* object, tarnix::geometry::PathCommandList* commands,
                 std::vector<std::wstring>* texts, int depth) {
    if (!object || depth > kMaxDepth) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            list_object(child.get(), commands, texts, depth + 1);
        }
        return;
    }
    const CQB_VemoPathList* paths = object->GetEffectivePathList(kEffectiveAll);
    if (!paths) {
        return;
    }
    for (const auto& sub_path : paths->subPaths) {
        if (sub_path) {
            list_sub_path(*sub_path, commands, texts);
        }
    }
}

}  // namespace

namespace tarnix::ui {

std::wstring path_command_text(const CQB_VemoPathCommand& command) {
    CQB_WString text;
    switch (command.GetKind()) {
        case CQB_VemoPathCommand::kMove: {
            const auto& move = static_cast<const CQB_VemoPathCommandMove&>(command);
            text.Format(L"M (%.04f, %.04f)", inches(move.x), inches(move.y));
            break;
        }
        case CQB_VemoPathCommand::kLine: {
            const auto& line = static_cast<const CQB_VemoPathCommandLine&>(command);
            text.Format(L"L (%.04f, %.04f)", inches(line.x1), inches(line.y1));
            break;
        }
        case CQB_VemoPathCommand::kCubic: {
            const auto& cubic = static_cast<const CQB_VemoPathCommandCubic&>(command);
            text.Format(L"C (%.04f, %.04f), (%.04f, %.04f), (%.04f, %.04f)", inches(cubic.c1x),
                        inches(cubic.c1y), inches(cubic.c2x), inches(cubic.c2y),
                        inches(cubic.x1), inches(cubic.y1));
            break;
        }
        default:
            return L"Unknown";
    }
    return text.c_str();
}

std::vector<std::wstring> list_path_commands(const std::vector<CQB_VemoObject*>& objects,
                                             tarnix::geometry::PathCommandList* commands) {
    std::vector<std::wstring> texts;
    for (const CQB_VemoObject* object : objects) {
        list_object(object, commands, &texts, 0);
    }
    return texts;
}

}  // namespace tarnix::ui

CQB_VemoPathDetailDialog::CQB_VemoPathDetailDialog(CQB_VemoSelectionList* selection)
    : selection_(selection) {}

CQB_VemoPathDetailDialog::~CQB_VemoPathDetailDialog() {
    preview_.DetachObjects();
    DeleteRecordsInList(&commands_);
}

const std::vector<CQB_VemoObject*>* CQB_VemoPathDetailDialog::selected() const {
    return selection_ ? &selection_->objects : nullptr;
}

bool CQB_VemoPathDetailDialog::OnInitDialog() {
    const HWND dialog = GetHwnd();
    preview_.AttachToDialogItem(kPreview, dialog, kDialogNumber);
    close_.AttachToDialogItem(IDOK, dialog, kDialogNumber);
    list_.AttachToDialogItem(kCommandList, dialog, kDialogNumber);
    list_.InsertColumn(0, L"", kColumnWidth);
    tarnix::framework::client_size(dialog, &initial_width_, &initial_height_);
    label_.AttachToDialogItem(kLabel, dialog, kDialogNumber);
    label_.SetText(L"");
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&list_, false, false, false, true);
    anchors_.Add(&close_, true, true, false, false);
    anchors_.Add(&label_, true, true, false, false);
    LoadValues();
    return true;
}

void CQB_VemoPathDetailDialog::LoadValues() {
    preview_.SetObjects(selected());
    FillCommandList();
}

void CQB_VemoPathDetailDialog::FillCommandList() {
    DeleteRecordsInList(&commands_);
    list_.DeleteAllItems();
    row_count_ = 0;
    if (!selected()) {
        return;
    }
    const std::vector<std::wstring> texts = tarnix::ui::list_path_commands(*selected(), &commands_);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::wstring text = texts[i];
        CQB_ControlListView::Item row;
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.item = row_count_++;
        row.text = text.data();
        row.data = reinterpret_cast<std::intptr_t>(commands_[i].get());
        list_.InsertItem(row);
    }
}

void CQB_VemoPathDetailDialog::OnCommandSelected() {
    const int index = list_.GetSelectedIndex();
    if (index < 0) {
        return;
    }
    const bool listed = static_cast<std::size_t>(index) < commands_.size();
    preview_.MarkCommand(listed ? commands_[static_cast<std::size_t>(index)].get() : nullptr);
}

bool CQB_VemoPathDetailDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
        case IDCANCEL:
            // The close box ends it as "Close" does: there is nothing to keep or drop.
            preview_.DetachObjects();
            EndDialog(IDOK);
            return true;
        case kCommandList:
            OnCommandSelected();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoPathDetailDialog::OnNotify(int control_id, void* header) {
    const auto* h = static_cast<const NMHDR*>(header);
    if (control_id != kCommandList || !h) {
        return false;
    }
    if (h->code == NM_CLICK || h->code == LVN_ITEMCHANGED) {
        OnCommandSelected();
        return true;
    }
    return false;
}

bool CQB_VemoPathDetailDialog::OnSize(unsigned width, unsigned height) {
    if (initial_width_ == 0) {
        return false;
    }
    anchors_.LayoutGrown(initial_width_, initial_height_, width, height);
    preview_.RelayoutAndPresent();
    return true;
}
