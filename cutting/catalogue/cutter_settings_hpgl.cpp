// The mark layouts of the built-in model classes and the port reset they share.
#include "cutting/catalogue/cutter_settings_hpgl.h"

#include "cutting/marks/reg_marks.h"
#include "cutting/marks/reg_marks_autoscan.h"

namespace tarnix::cutting {
namespace {

// The layouts keep these defaults in protected fields; the families set them once here.
class FamilyFoisonMarks final : public CQB_VemoRegMarksFoison {
public:
    explicit FamilyFoisonMarks(CQB_VemoCutter* cutter) : CQB_VemoRegMarksFoison(cutter) {
        layout_kind_ = 1;
        default_thickness_ = 0.7;
    }
};

class FamilyAutoScanMarks final : public CQB_VemoRegMarks_AutoScanVizirer {
public:
    explicit FamilyAutoScanMarks(CQB_VemoCutter* cutter)
        : CQB_VemoRegMarks_AutoScanVizirer(cutter) {
        layout_kind_ = 3;
        scan_option_ = 2;
        option_flag_ = 0;
        default_thickness_ = 1.0;
        thickness_min_ = 1.0;
        thickness_max_ = 1.0;
    }
};

}  // namespace

std::unique_ptr<CQB_VemoRegMarksBase> make_foison_marks(CQB_VemoCutter* cutter) {
    auto marks = std::make_unique<FamilyFoisonMarks>(cutter);
    marks->ApplyDefaults();
    marks->SetLayoutKind(13);
    return marks;
}

std::unique_ptr<CQB_VemoRegMarksBase> make_auto_scan_marks(CQB_VemoCutter* cutter) {
    auto marks = std::make_unique<FamilyAutoScanMarks>(cutter);
    marks->ApplyDefaults();
    return marks;
}

std::unique_ptr<CQB_VemoRegMarksBase> make_circle_marks(CQB_VemoCutter* cutter) {
    auto marks = std::make_unique<CQB_VemoRegMarks_AutoScanCircleVizirer>(cutter);
    marks->ApplyDefaults();
    return marks;
}

void empty_port(CQB_VemoCutterSettings& settings, std::int32_t kind) {
    CQB_DevicePort* port = settings.GetDevicePort(kind);
    if (port == nullptr) {
        return;
    }
    port->ClearLocation();
    port->serial.Set(L"");
    port->extra = 0;
    port->kind = kind;
}

}  // namespace tarnix::cutting
