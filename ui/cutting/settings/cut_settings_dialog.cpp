// The cut settings window: binding by the cutter's feature words, the panes, the preview's zoom
// and scrolling, the jog pad and its hot keys, and the confirming commands.
#include "ui/cutting/settings/cut_settings_dialog.h"

#include <algorithm>
#include <utility>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/dialogs/cut_order_dialog.h"
#include "ui/cutting/dialogs/save_cut_dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/preview/preview_scrolling.h"
#include "ui/cutting/settings/extra_panes.h"
#include "ui/cutting/settings/general_pane.h"
#include "ui/cutting/settings/group_panes.h"
#include "ui/host/cut_host.h"

using namespace ::win;
using Window = CQB_VemoCutSettings2Dialog;
using Pad = CQB_VemoControlBladeMoverHpgl;

namespace {

bool has(std::uint32_t word, std::uint32_t bit) {
    return (word & bit) != 0;
}

}  // namespace

Window::CQB_VemoCutSettings2Dialog(CQB_VemoCutHost* workspace, CQB_VemoDocument* document,
                                   CQB_VemoCutJobList* jobs, CQB_VemoDevice* device)
    : preview_(document), device_(device), document_(document), jobs_(jobs), workspace_(workspace) {
    preview_data_.SetJobList(jobs);
    preview_data_.SetDevice(device);
    // Made before the window: the resource's item needs the pad's class.
    jog_pad_ = std::make_unique<Pad>(this, device, kJogPadSize);
}

Window::~CQB_VemoCutSettings2Dialog() {
    ReleaseJogKeys();
    anchors_.Clear();
    // The window goes before its panes and controls do.
    DestroyOwnWindow();
    if (icon_) {
        DestroyIcon(icon_);
    }
    panes_.clear();
    by_color_.reset();
    layers_.reset();
    general_.reset();
    jog_pad_.reset();
}

std::uint32_t Window::feature_word(int which) const {
    const CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    if (cutter == nullptr) {
        return 0;
    }
    return which == 1 ? cutter->GetFeatureMask() : cutter->GetFeatureMask2();
}

CQB_Control& Window::GetButton(Item item) {
    switch (item) {
        case kCutOrder:
            return cut_order_;
        case kPrintAndCut:
            return print_and_cut_;
        case kSaveToFile:
            return save_to_file_;
        case kSetOrigin:
            return set_origin_;
        case kCalibrate:
            return calibrate_;
        case kZoomIn:
            return zoom_in_;
        case kZoomOut:
            return zoom_out_;
        case kZoomToDesign:
            return zoom_to_design_;
        case kZoomToFit:
            return zoom_to_fit_;
        default:
            return cut_;
    }
}

// ---- Opening -----------------------------------------------------------------------------------

bool Window::OnInitDialog() {
    tooltip_.Create(GetHwnd());
    BindControls();
    InitControls();
    LoadValues();
    ZoomToFit();
    return true;
}

bool Window::BindControls() {
    add_enabled_objects_to_preview();
    const HWND hwnd = GetHwnd();
    const int number = DialogNumber();
    auto bind = [&](CQB_Control& control, int item) {
        if (control.AttachToDialogItem(item, hwnd, number)) {
            AddControl(&control);
        }
    };
    bind(tab_, kTab);
    bind(zoom_in_, kZoomIn);
    bind(zoom_out_, kZoomOut);
    bind(zoom_to_design_, kZoomToDesign);
    bind(zoom_to_fit_, kZoomToFit);
    bind(print_and_cut_, kPrintAndCut);
    const std::uint32_t word1 = feature_word(1);
    if (has(word1, kSetOriginShown)) {
        bind(set_origin_, kSetOrigin);
    }
    if (has(word1, kSaveToFileShown)) {
        bind(save_to_file_, kSaveToFile);
    }
    bind(cancel_, IDCANCEL);
    bind(vertical_bar_, kVerticalBar);
    bind(horizontal_bar_, kHorizontalBar);
    tarnix::ui::attach_preview_to_bars(scroll_view_, preview_, horizontal_bar_, vertical_bar_);
    bind(preview_, kPreview);
    bind(cut_, kCut);
    bind(cut_order_, kCutOrder);
    bind(*jog_pad_, kJogPad);
    if (has(feature_word(2), kJogPadShown)) {
        jog_pad_->clickFilter = &jog_filter;
        jog_pad_->clickFilterUser = this;
        jog_keys_ = 1;
    } else {
        jog_keys_ = 0;
    }
    return true;
}

bool Window::InitControls() {
    CreatePanes();
    set_up_zoom_buttons();
    const std::uint32_t word1 = feature_word(1);
    const std::uint32_t word2 = feature_word(2);
    cut_order_.Show(true);
    cut_.Show(!has(word2, kCutHidden));
    print_and_cut_.Show(has(word1, kPrintAndCutShown));
    save_to_file_.Show(has(word1, kSaveToFileShown));
    set_origin_.Show(has(word1, kSetOriginShown));
    // Never bound: asking it to show leaves it hidden.
    calibrate_.Show(has(word2, kCalibrateShown));
    if (jog_keys_ != 0) {
        jog_pad_->SetEnabled(true);
        Pad::RegisterJogKeys(GetHwnd());
        InstallCutSettingsKeyHook(this);
        hot_keys_ = 1;
    } else if (jog_pad_->GetHwnd()) {
        const int grow = jog_pad_->GetHeight();
        vertical_bar_.SetHeight(vertical_bar_.GetHeight() + grow);
        preview_.SetHeight(preview_.GetHeight() + grow);
        horizontal_bar_.SetY(horizontal_bar_.GetY() + grow);
        jog_pad_->SetHeight(1);
        jog_pad_->Show(false);
    }
    for (CQB_ControlScrollBar* bar : {&vertical_bar_, &horizontal_bar_}) {
        bar->SetRange(0);
        bar->PositionEvent().Subscribe([this](long) { OnScrollBarMoved(); });
    }
    SetUpAnchors();
    return true;
}

void Window::set_up_zoom_buttons() {
    const std::pair<CQB_ControlButton*, std::pair<unsigned, unsigned>> buttons[] = {
        {&zoom_in_, {kZoomInIcon, kZoomInTip}},
        {&zoom_out_, {kZoomOutIcon, kZoomOutTip}},
        {&zoom_to_design_, {kZoomToDesignIcon, kZoomToDesignTip}},
    };
    for (const auto& [button, item] : buttons) {
        if (button->GetHwnd()) {
            // Without its icon a button keeps its caption.
            button->SetIcon(item.first);
            tooltip_.AddToolFromResource(button->GetHwnd(), item.second);
        }
    }
    if (const HWND fit = zoom_to_fit_.GetHwnd()) {
        CQB_ControlButton::set_icon(fit, &icon_, &icon_id_, kZoomToFitIcon, nullptr);
        tooltip_.AddToolFromResource(fit, kZoomToFitTip);
    }
}

void Window::SetUpAnchors() {
    ::win::GetClientRect(GetHwnd(), &anchored_client_);
    anchors_.Clear();
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&vertical_bar_, true, false, false, true);
    anchors_.Add(&horizontal_bar_, false, true, true, false);
    anchors_.Add(jog_pad_.get(), false, true, false, false);
}

bool Window::CreatePanes() {
    general_ = CreateGeneralPane();
    if (general_ == nullptr || !EmbedGeneralPane()) {
        return false;
    }
    layers_ = CreateLayersPane();
    by_color_ = std::make_unique<CQB_VemoCutSettings2Pane_CutByColor>(this);
    auto embed = [this](CQB_Dialog& pane, int resource, int log_number) {
        return pane.CreateModelessChild(nullptr, MAKEINTRESOURCEW(resource), HWND(), nullptr, this,
                                        log_number, false);
    };
    if (layers_ != nullptr &&
        !embed(*layers_, CQB_VemoCutSettings2Pane_Layers::kDialogId,
               CQB_VemoCutSettings2Pane_Layers::kLogNumber)) {
        layers_.reset();
    }
    if (!embed(*by_color_, CQB_VemoCutSettings2Pane_CutByColor::kDialogId,
               CQB_VemoCutSettings2Pane_CutByColor::kLogNumber)) {
        by_color_.reset();
    }
    tiles_ = std::make_unique<CQB_VemoCutSettings2Pane_Tiles>(this);
    if (!embed(*tiles_, CQB_VemoCutSettings2Pane_Tiles::kDialogId,
               CQB_VemoCutSettings2Pane_Tiles::kLogNumber)) {
        tiles_.reset();
    }
    extras_ = std::make_unique<CQB_VemoCutSettings2Pane_Weed>(this);
    if (!embed(*extras_, CQB_VemoCutSettings2Pane_Weed::kDialogId,
               CQB_VemoCutSettings2Pane_Weed::kLogNumber)) {
        extras_.reset();
    }
    const std::pair<CQB_Dialog*, unsigned> tabs[] = {
        {general_.get(), kGeneralTab},   {layers_.get(), kLayersTab},
        {by_color_.get(), kCutByColorTab}, {tiles_.get(), kTilesTab},
        {extras_.get(), kExtrasTab},
    };
    for (const auto& [pane, caption] : tabs) {
        if (pane != nullptr) {
            tab_.AddPage(pane, caption);
            panes_.push_back(pane);
        }
    }
    tab_.SelectTab(0);
    return true;
}

std::unique_ptr<CQB_VemoCutSettings2Pane_Layers> Window::CreateLayersPane() {
    return std::make_unique<CQB_VemoCutSettings2Pane_Layers>(this);
}

std::unique_ptr<CQB_VemoCutSettings2Pane_General4> Window::CreateGeneralPane() {
    return std::make_unique<CQB_VemoCutSettings2Pane_General4>(this, document_, device_);
}

bool Window::EmbedGeneralPane() {
    return general_->CreateModelessChild(nullptr, MAKEINTRESOURCEW(kGeneralPaneId), HWND(), nullptr,
                                         this, kGeneralPaneLog, false);
}

int Window::IndexOfPane(const CQB_Dialog* pane) const {
    const auto at = std::find(panes_.begin(), panes_.end(), pane);
    return at == panes_.end() ? -1 : static_cast<int>(at - panes_.begin());
}

void Window::SelectTab(int index) {
    tab_.SelectTab(index);
}

void Window::LoadValues() {
    CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr;
    if (jobs_ != nullptr) {
        jobs_->lay_out_copies = 0;
        jobs_->selected_only = m != nullptr && m->cut_selection_only ? 1 : 0;
    }
    if (general_ != nullptr) {
        general_->LoadValues();
    }
    if (layers_ != nullptr) {
        layers_->LoadValues();
    }
    for (CQB_Dialog* pane : {static_cast<CQB_Dialog*>(by_color_.get()),
                             static_cast<CQB_Dialog*>(tiles_.get()),
                             static_cast<CQB_Dialog*>(extras_.get())}) {
        if (pane != nullptr) {
            pane->LoadValues();
        }
    }
    preview_.SetData(&preview_data_, true);
    ZoomToFit();
    int x = 0;
    int y = 0;
    scroll_view_.GetScrollPos(&x, &y);
    scroll_view_.UpdateScrollBars(x, y);
}

bool Window::StoreValues() {
    if (general_ != nullptr && !general_->StoreValues()) {
        return false;
    }
    if (layers_ != nullptr && !layers_->StoreValues()) {
        return false;
    }
    for (CQB_Dialog* pane : {static_cast<CQB_Dialog*>(by_color_.get()),
                             static_cast<CQB_Dialog*>(tiles_.get()),
                             static_cast<CQB_Dialog*>(extras_.get())}) {
        if (pane != nullptr && !pane->StoreValues()) {
            return false;
        }
    }
    if (jobs_ == nullptr) {
        return true;
    }
    const CQB_AppSettings& settings = GetAppSettings();
    CQB_VemoCutJobOptions options;
    options.color_job_mode = settings.cutcolor_j != 0 ? 1 : 0;
    options.material_job_mode = settings.cutmpreset_j != 0 ? 1 : 0;
    options.material_job_order = settings.cutmpreset_jo != 0 ? 1 : 0;
    options.material_presets_on = settings.cutmpreset ? 1 : 0;
    CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr;
    // The driver keeps to the selection by the list's flag.
    jobs_->selected_only = m != nullptr && m->cut_selection_only ? 1 : 0;
    CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    if (jobs_->BuildJobs(options, cutter) <= 0 || !jobs_->HasCutObjects() || !any_tile_to_cut()) {
        ShowErrorBox(133, 415);
        return false;
    }
    return true;
}

bool Window::any_tile_to_cut() const {
    if (jobs_ == nullptr || jobs_->tiles_on == 0 || document_ == nullptr ||
        document_->current_page == nullptr) {
        return true;
    }
    const auto& tiles = document_->current_page->tiling.tiles;
    return std::any_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->active; });
}

// ---- Ending ------------------------------------------------------------------------------------

void Window::EndWithCode(int code) {
    EndJog();
    ReleaseJogKeys();
    end_code_ = code;
    if (IsRunningModally()) {
        EndDialog(code);
    } else if (GetHwnd()) {
        ShowWindow(GetHwnd(), SW_HIDE);
    }
    if (workspace_ != nullptr) {
        workspace_->RefreshStyleSection();
    }
    if (driver != nullptr) {
        driver->OnCutSettingsClosed(code);
    }
}

void Window::ReleaseJogKeys() {
    if (hot_keys_ == 0) {
        return;
    }
    Pad::UnregisterJogKeys(GetHwnd());
    if (ActiveCutSettingsWindow() == this) {
        RemoveCutSettingsKeyHook();
    }
    hot_keys_ = 0;
}

void Window::EndJog() {
    if (jog_keys_ == 0 || jog_pad_ == nullptr || device_ == nullptr) {
        return;
    }
    if (device_->connectionOpen) {
        device_->EndControl(0);
        device_->CloseConnection();
    }
}

bool Window::OnClose() {
    EndWithCode(IDCANCEL);
    if (GetHwnd()) {
        BringWindowToTop(GetHwnd());
    }
    return true;
}

void Window::ShowErrorBox(unsigned caption_id, unsigned text_id) {
    CQB_WString caption;
    CQB_WString text;
    caption.LoadResource(caption_id);
    text.LoadResource(text_id);
    MessageBoxW(GetHwnd(), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

int Window::RunSaveToDriveDialog() {
    CQB_VemoCutterSaveCutDialog dialog(workspace_, device_);
    dialog.SetJobList(jobs_);
    return static_cast<int>(dialog.Run(GetHwnd()));
}

int Window::RunCutOrderDialog() {
    CQB_VemoCutPathSorterDialog dialog(document_, jobs_);
    return static_cast<int>(dialog.DoModal(nullptr, MAKEINTRESOURCEW(kCutOrderDialogId),
                                           GetHwnd(), kCutOrderLog));
}

// ---- Commands ----------------------------------------------------------------------------------

bool Window::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kCut:
            OnCut();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kPrintAndCut:
            OnPrintAndCut();
            return true;
        case kSaveToFile:
            OnSaveToFile();
            return true;
        case kSetOrigin:
            OnSetOrigin();
            return true;
        case kCutOrder:
            OnCutOrder();
            return true;
        case kZoomIn:
            ZoomIn();
            return true;
        case kZoomOut:
            ZoomOut();
            return true;
        case kZoomToDesign:
            ZoomToDesign();
            return true;
        case kZoomToFit:
            ZoomToFit();
            return true;
        case kOriginPick:
            OnOriginPickToggle();
            return true;
        case kLaserCutPreview:
            OnLaserCutPreview();
            return true;
        case kLoadMat:
        case kUnloadMat:
            return true;
        default:
            return false;
    }
}

void Window::OnCut() {
    if (!StoreValues()) {
        return;
    }
    double width = 0;
    double height = 0;
    if (jobs_ != nullptr) {
        jobs_->ComputeLayoutSize(&width, &height);
    }
    const CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    if (cutter != nullptr && cutter->GetMaxCutWidth() < width) {
        ShowErrorBox(180, 1278);
        return;
    }
    EndWithCode(1);
}

void Window::OnCancel() {
    CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    CQB_VemoRegMarksBase* marks = cutter != nullptr ? cutter->GetRegMarks() : nullptr;
    if (marks != nullptr && marks->IsChanged() && document_ != nullptr &&
        document_->current_page != nullptr) {
        marks->BuildMarks(*document_, *document_->current_page);
        if (workspace_ != nullptr) {
            workspace_->RedrawCanvas(0);
        }
    }
    if (device_ != nullptr) {
        device_->CloseConnection();
    }
    EndWithCode(IDCANCEL);
}

void Window::OnPrintAndCut() {
    if (general_ == nullptr || general_->StoreValues()) {
        EndWithCode(kPrintAndCut);
    }
}

void Window::OnSaveToFile() {
    if (!StoreValues()) {
        return;
    }
    OnSaveToDriveClosed(RunSaveToDriveDialog());
}

void Window::OnSaveToDriveClosed(int code) {
    if (code == 1) {
        EndWithCode(kSaveToFile);
    }
}

void Window::OnSetOrigin() {
    if (StoreValues()) {
        EndWithCode(kSetOrigin);
    }
}

void Window::OnLaserCutPreview() {
    if (StoreValues()) {
        EndWithCode(kLaserCutPreview);
    }
}

void Window::OnCutOrder() {
    if (StoreValues()) {
        RunCutOrderDialog();
    }
}

void Window::OnOriginPickToggle() {
    const int mode = preview_.GetMode() == 1 ? 0 : 1;
    preview_.SetMode(mode);
    zoom_to_fit_.SetCheck(mode != 1);
    zoom_to_fit_.Update();
    preview_.Refresh(true);
}

// ---- Preview -----------------------------------------------------------------------------------

void Window::add_enabled_objects_to_preview() {
    if (jobs_ != nullptr) {
        std::vector<CQB_VemoObject*> objects;
        jobs_->color_groups.CollectEnabledObjects(objects);
        preview_data_.AddObjects(objects);
    }
}

void Window::RefreshPreview(unsigned flags) {
    if ((flags & kRecollect) != 0) {
        preview_data_.Clear();
        add_enabled_objects_to_preview();
        CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr;
        if (m != nullptr && general_ != nullptr) {
            if (m->GetToolCount() >= 2) {
                preview_data_.KeepTool(static_cast<std::uint32_t>(m->GetCurrentTool()));
            }
            const CQB_VemoCutterSettingsToolData* tool =
                GetToolDataForIndex(*general_, m->GetCurrentTool());
            if (tool != nullptr && !tool->force_cut_and_draw) {
                if (tool->GetKind() == CQB_VemoCutterSettingsToolData::kKindCut) {
                    preview_data_.RemoveDrawObjects();
                } else if (tool->GetKind() == CQB_VemoCutterSettingsToolData::kKindDraw) {
                    preview_data_.RemoveCutObjects();
                }
            }
        }
    }
    if (!preview_.GetHwnd()) {
        return;
    }
    preview_.Update((flags & kRefit) != 0 ? CQB_VemoControlCutPreview::kUpdateLayout : 0);
}

void Window::OnCutSelectionChanged() {
    CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr;
    preview_data_.SetCutSelectedOnly(m != nullptr && m->cut_selection_only);
    if (preview_.GetHwnd()) {
        preview_.Refresh(true);
    }
}

void Window::OnMirrorChanged(bool redraw) {
    CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr;
    preview_data_.SetMirrorHorizontal(m != nullptr && m->mirror_horizontal);
    preview_data_.SetMirrorVertical(m != nullptr && m->mirror_vertical);
    if (redraw && preview_.GetHwnd()) {
        preview_.Refresh(true);
    }
}

void Window::OnModelChanged() {
    EndJog();
    if (driver != nullptr) {
        driver->MarkCutSettingsChanged();
    }
    if (preview_.GetHwnd()) {
        preview_.ChooseRenderer();
        preview_.Update(CQB_VemoControlCutPreview::kUpdateLayout |
                        CQB_VemoControlCutPreview::kUpdateNoPaint);
    }
    CQB_VemoCutter* cutter = device_ != nullptr ? device_->cutter : nullptr;
    if (CQB_VemoRegMarksBase* marks = cutter != nullptr ? cutter->GetRegMarks() : nullptr) {
        marks->SetChanged(true);
    }
    CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr;
    if (m != nullptr && m->GetRegMarksReadKind() == 0) {
        print_and_cut_.Show(false);
    }
}

void Window::ZoomIn() {
    preview_.ZoomIn();
}

void Window::ZoomOut() {
    preview_.ZoomOut();
}

void Window::ZoomToFit() {
    preview_.ZoomToMat();
}

void Window::ZoomToDesign() {
    preview_.ZoomToObjects(false);
}

// ---- Area test ---------------------------------------------------------------------------------

bool Window::RunAreaTest() {
    if (!StoreValues() || jobs_ == nullptr) {
        return false;
    }
    if (CQB_VemoCutterSettings* m = device_ != nullptr ? device_->GetModelSettings() : nullptr) {
        m->cut_document = document_;
        m->cut_job_list = jobs_;
    }
    tarnix::geometry::Box bounds;
    if (!jobs_->GetBounds(bounds)) {
        return false;
    }
    static constexpr std::pair<double, const wchar_t*> kUnits[] = {
        {1.0, L"inch"}, {25.4, L"mm"}, {2.54, L"cm"}};
    const std::int32_t units = document_ != nullptr ? document_->units : 0;
    const auto& [factor, name] = kUnits[units >= 0 && units <= 2 ? units : 0];
    CQB_WString caption;
    CQB_WString format;
    CQB_WString text;
    caption.LoadResource(kAreaTestCaption);
    format.LoadResource(kAreaTestText);
    text.Format(format.c_str(), (bounds.x2 - bounds.x1) * factor, (bounds.y2 - bounds.y1) * factor,
                name);
    const int answer =
        MessageBoxW(GetHwnd(), text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONINFORMATION);
    return OnAreaTestAnswer(answer);
}

bool Window::OnAreaTestAnswer(int answer) {
    if (answer != IDOK || device_ == nullptr) {
        return false;
    }
    return device_->AreaTest(device_->GetModelSettings());
}

void Window::OnScrollBarMoved() {
    tarnix::ui::follow_preview_bars(scroll_view_, horizontal_bar_, vertical_bar_);
}

bool Window::OnSize(unsigned width, unsigned height) {
    if (!tarnix::ui::grow_with_preview(anchors_, anchored_client_, width, height, preview_)) {
        return false;
    }
    ZoomToFit();
    return true;
}

bool Window::OnNotify(int control_id, void* header) {
    const auto* nm = static_cast<const NMHDR*>(header);
    if (control_id == kTab && nm != nullptr && nm->code == TCN_SELCHANGE) {
        SelectTab(tab_.GetSelection());
        return true;
    }
    return false;
}

void Window::ShowHintPage(const wchar_t* name) {
    CQB_FilePath page;
    page.SetInFolder(hint_folder_, name);
    hint_browser_.NavigateToFile(page.GetPath());
}

// ---- Jog pad and keys --------------------------------------------------------------------------

bool Window::jog_filter(void* user, int, int) {
    return static_cast<Window*>(user)->OnJogMove();
}

bool Window::OnJogMove() {
    if (device_ == nullptr) {
        return false;
    }
    if (device_->connectionOpen || device_->Connect(document_, nullptr)) {
        return true;
    }
    if (workspace_ != nullptr) {
        const int maker = MakerIdOf(device_->cutter);
        workspace_->ShowCutterNotFound(maker, GetHwnd());
    }
    return false;
}

bool Window::OnHotKey(MSG* msg) {
    const int id = msg != nullptr ? static_cast<int>(msg->wParam) : 0;
    if (jog_keys_ == 0 || id < 1 || id > Pad::kJogKeyCount || jog_pad_ == nullptr) {
        return true;
    }
    const int group = Pad::JogKeyGroup(id);
    bool& held = CutSettingsArrowHeld();
    // Plain and Shift repeat while held; Ctrl and Ctrl+Shift move once per press.
    const bool move = group < 2 ? (!held || key_repeat_ != 0) : !held;
    if (move) {
        jog_pad_->OnJogKey(id);
        held = true;
    }
    return true;
}

bool Window::OnKeyUp(MSG* msg) {
    if (jog_keys_ != 0 && jog_pad_ != nullptr) {
        jog_pad_->OnKeyReleased();
    }
    if (tab_.GetHwnd() && tab_.GetSelection() == 0 && general_ != nullptr) {
        return general_->OnKeyUp(msg);
    }
    return false;
}

bool Window::OnKeyDown(MSG* msg) {
    if (tab_.GetHwnd() && tab_.GetSelection() == 0 && general_ != nullptr) {
        return general_->OnKeyDown(msg);
    }
    return false;
}
