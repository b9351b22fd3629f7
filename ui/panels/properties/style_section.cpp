// The Style section: each list's change is one undoable step on the selection; the lists that
// follow the active cutter (cut line types, tools, presets) are refilled when it changes.
#include "ui/panels/properties/style_section.h"

#include <iterator>

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/menu.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/panels/properties/fill_stroke_section.h"
#include "ui/panels/tooloptions/option_rules.h"

using namespace ::win;
using Section = CQB_VemoPropertiesSectionUI4Style;
using MaterialPreset = CQB_VemoCutMaterialPreset;

namespace {

// The style list: entry text, appearance style, shadow type (-1 leaves it).
struct StyleEntry {
    unsigned text;
    std::uint32_t style;
    int shadow_type;
};
constexpr StyleEntry kStyles[Section::kStyleCount] = {
    {203, 0, -1}, {206, 1, 2}, {700, 1, 1}, {699, 1, 0},
    {204, 2, -1}, {223, 3, 2}, {698, 3, 1}, {697, 3, 0}};
constexpr std::uint32_t kShadow = 1;
constexpr std::uint32_t kBlackout = 2;
constexpr std::uint32_t kShadowBlackout = 3;
constexpr std::uint32_t kMixedStyle = 4;
constexpr std::uint32_t kPointedShadow = 2;

// Entry texts of the cut modes 0 to 9 (0: none of its own).
constexpr unsigned kCutModeStrings[] = {419, 420, 694, 691, 690, 689, 9271, 9272, 0, 743};
constexpr unsigned kCutModeNoneString = 743;
constexpr std::int32_t kCutModeCut = 0;
constexpr std::int32_t kCutModeDraw = 1;
constexpr std::int32_t kCutModeScore = 2;
constexpr std::int32_t kCutModePrintCut = 3;
// The cut mode new objects get.
constexpr std::int32_t kNewObjectCutMode = 0;

constexpr unsigned kClippingStrings[] = {743, 9273, 9274};

// Undo step names.
constexpr unsigned kStyleStep = 574;
constexpr unsigned kShadowSizeStep = 575;
constexpr unsigned kWeldStep = 576;
constexpr unsigned kCutDrawStep = 896;
constexpr unsigned kPresetStep = 1166;
constexpr unsigned kToolStep = 9270;

// Properties of RecordProperty.
constexpr std::int32_t kWeldProperty = 4;
constexpr std::int32_t kCutDrawProperty = 5;
constexpr std::int32_t kToolProperty = 6;
constexpr std::int32_t kPresetProperty = 7;

constexpr std::uint32_t kStrokeAsPen = 2;
constexpr unsigned kEditPresetsIcon = 661;
constexpr int kDecimals = 3;

// Shadow size arrows by document unit: limit, step.
struct SizeArrows {
    double maximum;
    double step;
};
SizeArrows size_arrows(int unit_code, bool known_only) {
    switch (unit_code) {
        case 0:
            return {10, 0.05};
        case 1:
            return {200, 5};
        case 2:
            return {20, 0.2};
        default:
            return known_only ? SizeArrows{0, 0} : SizeArrows{10, 0.1};
    }
}

int style_entry_of(std::uint32_t style, std::uint32_t shadow_type) {
    const int shadow_offset = shadow_type == 2 ? 0 : shadow_type == 1 ? 1 : shadow_type == 0 ? 2 : -1;
    switch (style) {
        case kShadow:
            return shadow_offset >= 0 ? 1 + shadow_offset : 0;
        case kBlackout:
            return 4;
        case kShadowBlackout:
            return shadow_offset >= 0 ? 5 + shadow_offset : 0;
        case kMixedStyle:
            return Section::kStyleMarker;
        default:
            return 0;
    }
}

bool shows_shadow(std::uint32_t style) {
    return style == kShadow || style == kShadowBlackout;
}

CQB_VemoCutMaterialPresetManager* presets_of(const CQB_VemoCutter* cutter) {
    return cutter != nullptr ? cutter->GetMaterialPresetManager() : nullptr;
}

bool menu_holds(HMENU menu, unsigned command) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == command) {
            return true;
        }
    }
    return false;
}

// A selection worth clipping: two objects or more, or one group of two members or more.
bool clippable(const CQB_VemoSelectionList* selection) {
    if (selection == nullptr) {
        return false;
    }
    if (selection->objects.size() >= 2) {
        return true;
    }
    return selection->objects.size() == 1 &&
           selection->objects.front()->kind == kKindGroup &&
           selection->objects.front()->children.size() >= 2;
}

}  // namespace

const CQB_VemoPropertiesSectionUI4::Traits Section::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kStyle, 774, 5001, 218};

Section::CQB_VemoPropertiesSectionUI4Style(CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits) {}

Section::~CQB_VemoPropertiesSectionUI4Style() {
    size_.EditEvent().UnsubscribeObject(this);
    miter_.EditEvent().UnsubscribeObject(this);
    DestroyOwnWindow();
}

// ---- reaching the document

CQB_VemoStyleWorkspace* Section::workspace() const {
    return workspace_as<CQB_VemoStyleWorkspace>();
}

CQB_VemoDocument* Section::document() const {
    return document_in<CQB_VemoStyleWorkspace>();
}

CQB_VemoSelectionList* Section::selection() const {
    return selection_in(document());
}

bool Section::record(unsigned name_id,
                     const std::function<void(tarnix::document::UndoAction*)>& record_items,
                     const std::function<void()>& change) {
    CQB_VemoStyleWorkspace* w = workspace();
    if (!w || !selection()) {
        return false;
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*w, CQB_WString(name_id));
    record_items(action.get());
    tarnix::ui::open_edit_step(action.get());
    change();
    const bool changed = g_change_counter != 0;
    g_change_counter = 0;
    if (changed && action) {
        tarnix::ui::add_edit_step(*w, std::move(action));
    }
    return changed;
}

// ---- the contract

CQB_Control* Section::Control(int item) {
    switch (item) {
        case kStyleList: return &style_list_;
        case kSizeLabel: return &size_label_;
        case kSizeBox: return &size_;
        case kMiterLabel: return &miter_label_;
        case kMiterBox: return &miter_;
        case kWeldBox: return &weld_;
        case kCutLineTypeList: return &cut_line_type_list_;
        case kToolLabel: return &tool_label_;
        case kToolList: return &tool_list_;
        case kClippingLabel: return &clipping_label_;
        case kClippingList: return &clipping_list_;
        case kPresetLabel: return &preset_label_;
        case kPresetList: return &preset_list_;
        case kEditPresetsButton: return &edit_presets_;
        default: return nullptr;
    }
}

bool Section::AttachControls() {
    for (int item : {kStyleList, kSizeLabel, kSizeBox, kMiterLabel, kMiterBox, kWeldBox,
                     kCutLineTypeList, kToolLabel, kToolList, kClippingLabel, kClippingList,
                     kPresetLabel, kPresetList, kEditPresetsButton}) {
        AttachControl(*Control(item), item);
    }
    if (edit_presets_.GetHwnd()) {
        edit_presets_.SetIcon(kEditPresetsIcon);
    }
    if (tooltips_.CreateOnce(GetHwnd())) {
        const std::pair<CQB_Control*, unsigned> tips[] = {{&style_list_, 261},
                                                          {&size_, 262},
                                                          {&miter_, 947},
                                                          {&weld_, 263},
                                                          {&cut_line_type_list_, 497}};
        tooltips_.AddToolsFromResource(tips);
    }
    return true;
}

bool Section::InitControls() {
    if (style_list_.GetHwnd()) {
        style_list_.ResetContent();
        for (const StyleEntry& entry : kStyles) {
            style_list_.AddStringFromResource(entry.text);
        }
        style_list_.SetSelection(0);
    }
    tool_list_.ResetContent();
    if (clipping_list_.GetHwnd()) {
        clipping_list_.ResetContent();
        for (unsigned text : kClippingStrings) {
            clipping_list_.AddStringFromResource(text);
        }
        clipping_list_.SetSelection(0);
    }
    preset_list_.ResetContent();
    cut_line_type_list_.ResetContent();
    CQB_VemoDocument* d = document();
    const SizeArrows arrows = size_arrows(d ? d->units : -1, false);
    set_up_number_box(size_, CQB_ControlEditBox::kFilterSignedDecimal, 0, arrows.maximum,
                      arrows.step, kDecimals);
    set_up_number_box(miter_, CQB_ControlEditBox::kFilterSignedDecimal, 0, 10, 1, kDecimals);
    // The cutter may have been reported before this window was made.
    OnCutterChanged();
    return true;
}

void Section::OnUnitsChanged() {
    if (CQB_VemoDocument* d = document()) {
        SetUnit(d->units);
    }
}

void Section::SetUnit(int unit_code) {
    const SizeArrows arrows = size_arrows(unit_code, true);
    if (arrows.maximum > 0 && size_.GetHwnd()) {
        size_.AttachSpin(0, arrows.maximum, arrows.step);
    }
    const tarnix::ui::LengthUnit unit = tarnix::ui::LengthUnitOf(unit_code);
    factor_ = unit.factor;
    size_.SetUnit(unit.box_unit, true);
}

bool Section::OnControlNotify(std::uintptr_t, HWND control) {
    return commit_box(*this, control,
                      {{&size_, &Section::CommitShadowSize}, {&miter_, &Section::CommitMiter}});
}

bool Section::OnCommand(int command_id, MSG* msg) {
    // The lists act on a changed choice only.
    const bool selection_changed = choice_changed(msg);
    switch (command_id) {
        case kWeldBox:
            OnWeld();
            return true;
        case kEditPresetsButton:
            OnEditPresets();
            return true;
        case kStyleList:
        case kCutLineTypeList:
        case kToolList:
        case kClippingList:
        case kPresetList:
            break;
        default:
            return false;
    }
    if (!selection_changed) {
        return true;
    }
    switch (command_id) {
        case kStyleList:
            OnStyle();
            break;
        case kCutLineTypeList:
            OnCutLineType();
            break;
        case kToolList:
            OnTool();
            break;
        case kClippingList:
            OnClipping();
            break;
        default:
            OnPreset();
            break;
    }
    return true;
}

// ---- cut modes

std::int32_t Section::CutModeAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < cut_modes_.size()
               ? cut_modes_[static_cast<std::size_t>(index)]
               : 0;
}

int Section::ListIndexOfCutMode(std::int32_t mode) {
    switch (mode) {
        case 0: return 0;
        case 1: return 1;
        case 2:
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        case 6: return 5;
        case 7: return 6;
        default: return 7;
    }
}

void Section::select_cut_mode(std::int32_t mode) {
    ShowCutModeMixed(false);
    cut_line_type_list_.SetSelection(ListIndexOfCutMode(mode));
}

// ---- markers

void Section::show_marker(CQB_ControlDropList& list, int real, bool mixed) {
    if (!list.GetHwnd()) {
        return;
    }
    if (mixed && list.GetCount() <= real) {
        list.AddString(tarnix::ui::kMixedTypeMarker);
    } else if (!mixed && list.GetCount() > real) {
        list.DeleteLast();
    }
}

void Section::ShowCutModeMixed(bool mixed) {
    show_marker(cut_line_type_list_, static_cast<int>(cut_modes_.size()), mixed);
}

void Section::ShowStyleMixed(bool mixed) {
    show_marker(style_list_, kStyleCount, mixed);
}

// A model of one tool lists none, so its marker follows no real entry.
int Section::tool_entries() const {
    return tool_count_ >= 2 ? tool_count_ : 0;
}

void Section::ShowToolMixed(bool mixed) {
    show_marker(tool_list_, tool_entries(), mixed);
}

void Section::ShowPresetMixed(bool mixed) {
    show_marker(preset_list_, preset_count_, mixed);
}

// ---- changes

void Section::show_shadow_rows(std::uint32_t style, std::uint32_t shadow_type) {
    const bool shadow = shows_shadow(style);
    const bool miter = shadow && shadow_type == kPointedShadow;
    size_label_.Show(shadow);
    size_.Show(shadow);
    miter_label_.Show(miter);
    miter_.Show(miter);
}

void Section::OnStyle() {
    const int index = style_list_.GetSelection();
    CQB_VemoSelectionList* s = selection();
    if (index < 0 || !s) {
        return;
    }
    const bool listed = index < kStyleCount;
    const StyleEntry entry = listed ? kStyles[index] : kStyles[0];
    const bool changed = record(
        kStyleStep,
        [s](tarnix::document::UndoAction* action) {
            tarnix::document::RecordAppearances(*s, action);
        },
        [&] {
            if (entry.shadow_type >= 0) {
                tarnix::document::RefreshTopLevelObjects(*s, kTransformBake);
                tarnix::document::ApplyStyle(*s, entry.style, false);
                tarnix::document::ApplyShadowType(*s, static_cast<std::uint32_t>(entry.shadow_type));
            } else {
                tarnix::document::ApplyStyle(*s, entry.style, true);
            }
            ShowStyleMixed(index == kStyleMarker);
            tarnix::document::RebuildDerivedObjects(*s, 0);
        });
    if (changed) {
        workspace()->RedrawCanvas(0);
        workspace()->RefreshLayersPanel(false);
    }
    show_shadow_rows(entry.style,
                     entry.shadow_type >= 0 ? static_cast<std::uint32_t>(entry.shadow_type) : 0);
}

void Section::CommitShadowSize() {
    CQB_VemoSelectionList* s = selection();
    double value = 0;
    if (!s || size_.ShowsUnknownValue() || !size_.GetDouble(&value)) {
        return;
    }
    // The box shows the document's unit even if no unit change reached this section yet.
    const CQB_VemoDocument* d = document();
    const double factor = d ? tarnix::ui::LengthUnitOf(d->units).factor : factor_;
    const double inches = value / factor;
    const bool changed = record(
        kShadowSizeStep,
        [s](tarnix::document::UndoAction* action) {
            tarnix::document::RecordAppearances(*s, action);
        },
        [&] {
            tarnix::document::ApplyShadowSize(*s, inches);
            tarnix::document::RebuildDerivedObjects(*s, 0);
            std::uint32_t type = 0;
            ShowStyleMixed(tarnix::document::GetCommonShadowType(*s, &type) == 2);
        });
    if (changed) {
        workspace()->RedrawCanvas(0);
        workspace()->RefreshLayersPanel(false);
    }
}

void Section::CommitMiter() {
    // The limit is read but not applied: the selection's shadow miter limit has no setter.
    double value = 0;
    if (!miter_.ShowsUnknownValue()) {
        miter_.GetDouble(&value);
    }
}

void Section::OnWeld() {
    CQB_VemoSelectionList* s = selection();
    if (!s) {
        return;
    }
    const bool weld = weld_.GetCheckState() == CQB_ControlCheckBox::kChecked;
    record(
        kWeldStep,
        [s](tarnix::document::UndoAction* action) {
            tarnix::document::RecordProperty(*s, action, kWeldProperty);
        },
        [&] {
            for (CQB_VemoObject* object : s->objects) {
                object->SetWeld(weld);
            }
        });
}

void Section::OnCutLineType() {
    const int index = cut_line_type_list_.GetSelection();
    CQB_VemoSelectionList* s = selection();
    if (index < 0 || !s) {
        return;
    }
    const std::int32_t mode = CutModeAt(index);
    CQB_VemoCutter* cutter = GetActiveCutter();
    const int preset_index = preset_list_.GetSelection();
    const MaterialPreset* chosen = cutter != nullptr && preset_index >= 0 &&
                                           preset_index < preset_count_
                                       ? cutter->GetMaterialPresetAt(preset_index)
                                       : nullptr;
    CQB_VemoCutMaterialPresetManager* presets = presets_of(cutter);
    const bool changed = record(
        kCutDrawStep,
        [s](tarnix::document::UndoAction* action) {
            tarnix::document::RecordProperty(*s, action, kCutDrawProperty);
        },
        [&] {
            tarnix::document::ApplyCutDrawType(*s, static_cast<std::uint32_t>(mode));
            if (mode == kCutModeDraw) {
                if (presets != nullptr &&
                    (chosen == nullptr || chosen->kind != MaterialPreset::kKindDraw)) {
                    std::int32_t at = -1;
                    MaterialPreset* draw = presets->GetFirstDrawPreset(&at);
                    if (draw == nullptr) {
                        draw = presets->GetDrawCustomEntry(&at);
                    }
                    if (draw != nullptr) {
                        ShowPresetMixed(false);
                        preset_list_.SetSelection(at);
                        tarnix::document::ApplyMaterialPreset(*s, draw);
                    }
                }
                tarnix::document::ApplyStrokeType(*s, kStrokeAsPen);
            } else if (mode == kCutModeCut || mode == kCutModeScore || mode == kCutModePrintCut) {
                if (presets != nullptr && chosen != nullptr &&
                    chosen->kind == MaterialPreset::kKindDraw) {
                    ShowPresetMixed(false);
                    preset_list_.SetSelection(presets->GetCutCustomIndex());
                    tarnix::document::ApplyMaterialPreset(*s, nullptr);
                }
            }
        });
    if (changed) {
        workspace()->RedrawCanvas(0);
    }
}

void Section::OnTool() {
    const int index = tool_list_.GetSelection();
    CQB_VemoCutter* cutter = GetActiveCutter();
    CQB_VemoSelectionList* s = selection();
    if (index < 0 || index >= tool_count_ || cutter == nullptr || !s) {
        return;
    }
    if (CQB_VemoCutterSettings* model = cutter->GetModelSettings()) {
        model->SetCurrentTool(index);
    }
    record(
        kToolStep,
        [s](tarnix::document::UndoAction* action) {
            tarnix::document::RecordProperty(*s, action, kToolProperty);
        },
        [&] {
            for (CQB_VemoObject* object : s->objects) {
                object->SetTool(index);
            }
        });
    ShowPreset();
}

void Section::OnClipping() {
    CQB_VemoStyleWorkspace* w = workspace();
    CQB_VemoSelectionList* s = selection();
    if (!w || !s) {
        return;
    }
    switch (clipping_list_.GetSelection()) {
        case 0:
            w->OnObjectReleaseClip();
            break;
        case 1:
            w->OnObjectSetClipPath(true);
            break;
        case 2:
            w->OnObjectSetMask(true);
            break;
        default:
            break;
    }
    w->EnableObjectMenus(true, s);
}

void Section::OnPreset() {
    const int index = preset_list_.GetSelection();
    CQB_VemoSelectionList* s = selection();
    if (index < 0 || index >= preset_count_ || !s) {
        return;
    }
    CQB_VemoCutter* cutter = GetActiveCutter();
    const MaterialPreset* preset = cutter != nullptr ? cutter->GetMaterialPresetAt(index) : nullptr;
    const bool shows_draw = CutModeAt(cut_line_type_list_.GetSelection()) == kCutModeDraw;
    const bool changed = record(
        kPresetStep,
        [s](tarnix::document::UndoAction* action) {
            tarnix::document::RecordProperty(*s, action, kPresetProperty);
        },
        [&] {
            tarnix::document::ApplyMaterialPreset(*s, preset);
            if (preset == nullptr) {
                return;
            }
            if (preset->kind == MaterialPreset::kKindDraw && !shows_draw) {
                tarnix::document::ApplyCutDrawType(*s, kCutModeDraw);
                select_cut_mode(kCutModeDraw);
            } else if (preset->kind == MaterialPreset::kKindCut && shows_draw) {
                tarnix::document::ApplyCutDrawType(*s, kCutModeCut);
                select_cut_mode(kCutModeCut);
            }
        });
    if (changed) {
        workspace()->RedrawCanvas(0);
    }
}

void Section::OnEditPresets() {
    CQB_VemoStyleWorkspace* w = workspace();
    if (!w || !document() || GetActiveCutter() == nullptr) {
        return;
    }
    CQB_VemoSelectionList* s = selection();
    if (!w->RunEditPresetDialog(s)) {
        return;
    }
    ShowPreset();
    if (s) {
        std::uint32_t mode = 0;
        const bool mixed = tarnix::document::GetCommonCutDrawType(*s, &mode) == 2;
        ShowCutModeMixed(mixed);
        cut_line_type_list_.SetSelection(mixed ? static_cast<int>(cut_modes_.size())
                                               : ListIndexOfCutMode(static_cast<std::int32_t>(mode)));
    }
}

// ---- presets

void Section::FillPresetList() {
    preset_count_ = 1;
    CQB_VemoCutter* cutter = GetActiveCutter();
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (model == nullptr || !preset_list_.GetHwnd()) {
        return;
    }
    tarnix::ui::DropListChoiceSink sink(preset_list_);
    model->FillMaterialPresetList(sink);
    preset_count_ = preset_list_.GetCount();
}

void Section::select_common_preset(std::uint32_t cut_mode) {
    CQB_VemoSelectionList* s = selection();
    if (!s) {
        return;
    }
    MaterialPreset common;
    const bool mixed = tarnix::document::GetCommonMaterialPreset(*s, common) == 2;
    ShowPresetMixed(mixed);
    if (mixed) {
        preset_list_.SetSelection(preset_count_);
        return;
    }
    CQB_VemoCutter* cutter = GetActiveCutter();
    std::int32_t index = cutter != nullptr ? cutter->FindMaterialPresetIndex(&common) : 0;
    if (index == -1) {
        CQB_VemoCutMaterialPresetManager* presets = presets_of(cutter);
        index = presets == nullptr ? -1
                : cut_mode == static_cast<std::uint32_t>(kCutModeDraw)
                    ? presets->GetDrawCustomIndex()
                    : presets->GetCutCustomIndex();
    }
    preset_list_.SetSelection(index);
}

void Section::ShowPreset() {
    CQB_VemoSelectionList* s = selection();
    if (!s) {
        return;
    }
    FillPresetList();
    std::uint32_t mode = 0;
    tarnix::document::GetCommonCutDrawType(*s, &mode);
    select_common_preset(mode);
}

// ---- cutter

void Section::OnCutterChanged() {
    if (!GetHwnd()) {
        return;
    }
    CQB_VemoCutter* cutter = GetActiveCutter();
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (cutter != nullptr) {
        CQB_VemoStyleWorkspace* w = workspace();
        CQB_Menu* menu = w ? w->GetCutMenu() : nullptr;
        if (menu != nullptr && menu->GetHandle()) {
            const bool scans = OffersIScan(cutter);
            const bool holds = menu_holds(menu->GetHandle(), kScanCommand);
            if (scans && !holds) {
                menu->AppendTextItem(kScanCommand, CQB_WString(9275).c_str());
            } else if (!scans && holds) {
                DeleteMenu(menu->GetHandle(), kScanCommand, MF_BYCOMMAND);
            }
        }
        tool_count_ = model != nullptr ? model->GetToolCount() : 1;
        const bool tools = tool_count_ >= 2;
        if (tools) {
            tarnix::ui::DropListChoiceSink sink(tool_list_);
            model->FillToolList(sink);
            tool_list_.SetSelection(0);
        } else {
            tool_list_.ResetContent();
        }
        tool_label_.Show(tools);
        tool_list_.Show(tools);
    } else {
        tool_label_.Show(false);
        tool_list_.Show(false);
    }
    if (model != nullptr) {
        model->GetCutModes(cut_modes_);
    } else {
        CQB_VemoCutterSettings fallback(nullptr, L"");
        fallback.GetCutModes(cut_modes_);
    }
    preset_label_.Show(cutter != nullptr);
    preset_list_.Show(cutter != nullptr);
    edit_presets_.Show(cutter != nullptr);

    int kept = cut_line_type_list_.GetSelection();
    cut_line_type_list_.ResetContent();
    for (std::int32_t mode : cut_modes_) {
        const unsigned text = mode >= 0 && mode < static_cast<std::int32_t>(std::size(kCutModeStrings))
                                  ? kCutModeStrings[mode]
                                  : kCutModeNoneString;
        cut_line_type_list_.AddStringFromResource(text != 0 ? text : kCutModeNoneString);
    }
    if (kept < 0 || kept >= cut_line_type_list_.GetCount()) {
        kept = ListIndexOfCutMode(0);
    }
    cut_line_type_list_.SetSelection(kept);
    FillPresetList();
}

// ---- refresh

void Section::EnableControls(bool enable) {
    for (CQB_Control* control :
         {static_cast<CQB_Control*>(&style_list_), static_cast<CQB_Control*>(&size_),
          static_cast<CQB_Control*>(&weld_), static_cast<CQB_Control*>(&cut_line_type_list_),
          static_cast<CQB_Control*>(&tool_list_), static_cast<CQB_Control*>(&preset_list_),
          static_cast<CQB_Control*>(&edit_presets_)}) {
        if (control->GetHwnd()) {
            control->Enable(enable);
        }
    }
    if (clipping_list_.GetHwnd()) {
        clipping_list_.Enable(enable && clippable(selection()));
    }
}

void Section::Refresh(CQB_VemoPropContainerView*) {
    CQB_VemoDocument* d = document();
    if (!d || !GetHwnd()) {
        return;
    }
    SetUnit(d->units);
    CQB_VemoSelectionList* s = selection();
    if (!s) {
        EnableControls(false);
        return;
    }
    if (s->CountLeafObjects(nullptr) == 0) {
        select_cut_mode(kNewObjectCutMode);
        show_shadow_rows(0, 0);
        EnableControls(false);
        return;
    }
    using tarnix::document::GetCommonShadowMiterLimit;
    using tarnix::document::GetCommonShadowSize;
    using tarnix::document::GetCommonShadowType;
    using tarnix::document::GetCommonStyle;
    std::uint32_t style = 0;
    std::uint32_t shadow_type = kPointedShadow;
    double size = 0.1;
    double miter = 1;
    const bool style_mixed = GetCommonStyle(*s, &style) == 2;
    const bool type_mixed = GetCommonShadowType(*s, &shadow_type) == 2;
    const bool size_mixed = GetCommonShadowSize(*s, &size) == 2;
    const bool miter_mixed = GetCommonShadowMiterLimit(*s, &miter) == 2;

    ShowStyleMixed(style_mixed || type_mixed);
    style_list_.SetSelection(style_mixed || type_mixed ? kStyleMarker
                                                       : style_entry_of(style, shadow_type));
    if (size_mixed) {
        size_.CQB_ControlEditBox::SetText(L"?");
    } else {
        size_.SetDouble(size * factor_, 0, kDecimals, true);
    }
    if (miter_mixed) {
        miter_.SetText(L"?");
    } else {
        miter_.SetDouble(miter, 0, kDecimals, true);
    }
    show_shadow_rows(style_mixed ? 0 : style, shadow_type);

    // Weld: ticked or clear when every object agrees, else the third state.
    unsigned weld_state = CQB_ControlCheckBox::kIndeterminate;
    bool first = true;
    for (CQB_VemoObject* object : s->objects) {
        bool weld = false;
        if (object->GetWeld(&weld) == 2) {
            weld_state = CQB_ControlCheckBox::kIndeterminate;
            break;
        }
        const unsigned state = weld ? CQB_ControlCheckBox::kChecked : CQB_ControlCheckBox::kUnchecked;
        if (first) {
            weld_state = state;
            first = false;
        } else if (state != weld_state) {
            weld_state = CQB_ControlCheckBox::kIndeterminate;
            break;
        }
    }
    weld_.SetCheckState(weld_state);

    std::uint32_t mode = 0;
    const bool mode_mixed = tarnix::document::GetCommonCutDrawType(*s, &mode) == 2;
    ShowCutModeMixed(mode_mixed);
    cut_line_type_list_.SetSelection(mode_mixed ? static_cast<int>(cut_modes_.size())
                                                : ListIndexOfCutMode(static_cast<std::int32_t>(mode)));

    std::uint32_t tool = 0;
    const bool tool_mixed = tarnix::document::GetCommonTool(*s, &tool) == 2;
    ShowToolMixed(tool_mixed);
    tool_list_.SetSelection(tool_mixed ? tool_entries() : static_cast<int>(tool));

    std::uint32_t clip = 0;
    switch (tarnix::document::GetCommonClipMode(*s, &clip)) {
        case 1:
            clipping_list_.SetSelection(0);
            break;
        case 0:
            clipping_list_.SetSelection(static_cast<int>(clip));
            break;
        default:
            break;
    }
    select_common_preset(mode_mixed ? 0 : mode);
    EnableControls(true);
}
