// What the canvas's colour and measuring tools hand to the main window: a sampled fill or stroke
// applied to the selection, the ruler's readout and the ruler units' check marks.
#include <memory>
#include <string>

#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "resources/command_ids.h"
#include "ui/canvas/tools/view_tools.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/appearance_section.h"
#include "ui/panels/tooloptions/tool_sections.h"

namespace {

constexpr int kApplySample = 1;
constexpr int kShowSample = 2;

// Recording copies the objects, which counts as a change; only the sample's should.
void record(CQB_VemoSelectionList& selection, CQB_UndoAction_Vemo* action,
            tarnix::document::AppearanceProperty property) {
    const std::uint32_t counted = g_change_counter;
    tarnix::document::RecordProperty(selection, action, static_cast<std::int32_t>(property));
    g_change_counter = counted;
}

// Mode 2 shows the sample's fill or stroke in the Fill and stroke section; mode 1 gives it to the
// selected objects, each recorded before the change, and the section shows what they now hold.
void take_sample(CQB_VemoPropertiesSectionUI4Appearance* section, CQB_VemoSelectionList* selection,
                 CQB_VemoObject* source, int mode, CQB_UndoAction_Vemo* action,
                 tarnix::document::AppearanceProperty property) {
    const bool fill = property == tarnix::document::AppearanceProperty::kFill;
    if (mode == kShowSample) {
        if (section) {
            section->ShowSample(source, fill, !fill);
        }
        return;
    }
    if (!source || mode != kApplySample) {
        return;
    }
    if (selection) {
        record(*selection, action, property);
        CQB_VemoAppearanceStyle sample;
        fill ? sample.StoreFillFrom(*source) : sample.StoreStrokeFrom(*source);
        for (CQB_VemoObject* member : selection->objects) {
            fill ? sample.ApplyFillTo(*member) : sample.ApplyStrokeTo(*member);
        }
    }
    if (section) {
        section->Refresh(nullptr);
    }
}

}  // namespace

void CQB_VemoWorkspaceUI::ApplySampledFill(CQB_VemoObject* source, double, double, int mode,
                                           CQB_UndoAction_Vemo* action) {
    take_sample(GetFillStrokeSection(), CurrentSelectionOf(GetCurrentDocument()), source, mode,
                action, tarnix::document::AppearanceProperty::kFill);
}

void CQB_VemoWorkspaceUI::ApplySampledStroke(CQB_VemoObject* source, int mode,
                                             CQB_UndoAction_Vemo* action) {
    take_sample(GetFillStrokeSection(), CurrentSelectionOf(GetCurrentDocument()), source, mode,
                action, tarnix::document::AppearanceProperty::kStroke);
}

void CQB_VemoWorkspaceUI::ShowMeasure(double x1, double y1, double x2, double y2) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    const tarnix::ui::MeasureTexts texts =
        tarnix::ui::format_measure(x1, y1, x2, y2, document ? document->units : 0);
    const std::wstring line = L"X/Y: " + texts.position + L"   W x H: " + texts.extent +
                              L"   Distance: " + texts.distance + L"   Angle: " + texts.angle;
    SetStatusText(line.c_str());
    CQB_VemoFooterUI* footer = GetFooter();
    if (auto* ruler = footer ? dynamic_cast<CQB_VemoFooterSectionUI_ToolRuler*>(
                                   footer->GetSection(CQB_VemoFooterUI::kRuler))
                             : nullptr) {
        ruler->ShowMeasurement(x1, y1, x2, y2);
    }
}

// Inches for unit 0, millimetres for 1, centimetres for 2.
void CQB_VemoWorkspaceUI::FillRulerUnitsMenu(CQB_Menu* menu) {
    const ::win::HMENU handle = menu ? menu->GetHandle() : ::win::HMENU();
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (!handle || !document) {
        return;
    }
    struct Item {
        unsigned id;
        int unit;
    };
    static constexpr Item kItems[] = {
        {tarnix::cmd::kViewRulerUnitsInchesInch, CQB_VemoDocument::kInches},
        {tarnix::cmd::kViewRulerUnitsCentimetersCm, CQB_VemoDocument::kCentimetres},
        {tarnix::cmd::kViewRulerUnitsMillimetersMm, CQB_VemoDocument::kMillimetres}};
    for (const Item& item : kItems) {
        tarnix::framework::check_menu_command(handle, item.id, document->units == item.unit);
    }
}
