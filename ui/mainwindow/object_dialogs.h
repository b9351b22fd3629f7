// The dialogs the Object and Effects menus build and the resources they run from. Each class
// holds what its command built it with; the windows themselves (fields, previews, the Apply
// step) come with each dialog's own class, which replaces its stand-in here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/system/event.h"
#include "framework/dialogs/dialog.h"
#include "ui/dialogs/effects/qr_code_dialog.h"
#include "ui/dialogs/fills/lattice_dialog.h"
#include "ui/dialogs/objects/duplicate_dialog.h"
#include "ui/dialogs/objects/object_on_path_dialog.h"
#include "ui/dialogs/objects/rotated_duplicate_dialog.h"
#include "ui/dialogs/effects/fx_dialog.h"
#include "ui/dialogs/effects/image_fx_dialogs.h"
#include "ui/dialogs/effects/knockout_dialog.h"
#include "ui/dialogs/effects/linked_warp_dialogs.h"
#include "ui/dialogs/effects/nest_dialog.h"
#include "ui/dialogs/fills/line_fill_dialog.h"
#include "ui/dialogs/effects/pierce_dialog.h"
#include "ui/dialogs/effects/puzzle_dialog.h"
#include "ui/dialogs/effects/rhinestone_dialog.h"
#include "ui/dialogs/effects/shadow_effect_dialogs.h"
#include "ui/dialogs/effects/shadow_layer_dialog.h"
#include "ui/dialogs/effects/symmetrical_mirror_dialog.h"
#include "ui/dialogs/generators/barcode_dialog.h"
#include "ui/cutting/print_and_cut/dav_iscan_dialog.h"
#include "ui/cutting/scan/scan_cut_dialog.h"
#include "ui/dialogs/objects/transform_dialogs.h"
#include "ui/mainwindow/cut_messages.h"

class CQB_Control;
class CQB_VemoPage;
class CQB_VemoPen;
class CQB_VemoPenSetList;
class CQB_VemoSelectionList;
class CQB_VemoWorkspaceUI;
struct CQB_FileDialogOptions;
struct CQB_FileDialogResult;

namespace tarnix::ui {

// The dialogs the workspace runs itself: template and dialog number.
inline constexpr CutDialogResource kRotatedDuplicateDialog{
    CQB_VemoRotatedDuplicateDialog::kResource, CQB_VemoRotatedDuplicateDialog::kDialogNumber};
inline constexpr CutDialogResource kLineFillDialog{CQB_VemoLineFillDialog::kResource,
                                                  CQB_VemoLineFillDialog::kDialogNumber};
inline constexpr CutDialogResource kPierceDialog{863, 2993};
inline constexpr CutDialogResource kObjectOnPathDialog{CQB_VemoObjectOnPathDialog::kResource,
                                                     CQB_VemoObjectOnPathDialog::kDialogNumber};
inline constexpr CutDialogResource kKnockoutDialog{CQB_VemoKnockoutDialog::kResource,
                                                  CQB_VemoKnockoutDialog::kDialogNumber};
inline constexpr CutDialogResource kScanCutDialog{CQB_VemoScanCutDialog::kResource,
                                                 CQB_VemoScanCutDialog::kDialogNumber};
inline constexpr CutDialogResource kDavIScanDialog{CQB_VemoDavIScanDialog::kResource,
                                                 CQB_VemoDavIScanDialog::kDialogNumber};
inline constexpr CutDialogResource kNestDialog{CQB_VemoFxDialog_Nest::kResource,
                                              CQB_VemoFxDialog_Nest::kDialogNumber};
inline constexpr CutDialogResource kSymmetricalMirrorDialog{
    CQB_VemoSymmetricalMirrorDialog::kResource, CQB_VemoSymmetricalMirrorDialog::kDialogNumber};
inline constexpr CutDialogResource kPuzzleGeneratorDialog{
    CQB_VemoPuzzleGeneratorDialog::kResource, CQB_VemoPuzzleGeneratorDialog::kDialogNumber};
inline constexpr CutDialogResource kQRCodeDialog{945, 2231};
inline constexpr CutDialogResource kBarCodeDialog{CQB_VemoBarCodeGeneratorDialog::kResource,
                                                 CQB_VemoBarCodeGeneratorDialog::kDialogNumber};
inline constexpr int kFxDialogNumber = CQB_VemoFxDialog::kDialogNumber;
inline constexpr int kImageFxDialogNumber = CQB_VemoImageFxDialog::kDialogNumber;

// The template of an effect or image-filter kind; 0 for a kind without a dialog.
int FxDialogResource(std::int32_t kind);
int ImageFxDialogResource(std::int32_t kind);

}  // namespace tarnix::ui

// What a command builds its dialog with: the workspace and, where the dialog edits the design,
// a page or a selection.
class CQB_VemoCommandDialog : public CQB_Dialog {
public:
    explicit CQB_VemoCommandDialog(CQB_VemoWorkspaceUI* workspace) : workspace_(workspace) {}
    CQB_VemoCommandDialog(CQB_VemoWorkspaceUI* workspace, CQB_VemoPage* page)
        : workspace_(workspace), page_(page) {}
    CQB_VemoCommandDialog(CQB_VemoWorkspaceUI* workspace, CQB_VemoSelectionList* selection)
        : workspace_(workspace), selection_(selection) {}

    CQB_VemoWorkspaceUI* GetWorkspace() const { return workspace_; }
    CQB_VemoPage* GetPage() const { return page_; }
    CQB_VemoSelectionList* GetSelection() const { return selection_; }

private:
    CQB_VemoWorkspaceUI* workspace_ = nullptr;
    CQB_VemoPage* page_ = nullptr;
    CQB_VemoSelectionList* selection_ = nullptr;
};

// The file pickers fill the options they are given with one of four fixed type sets; the
// folder picker also reports its result through an event.
class CQB_VemoChooseFileUI : public CQB_VemoCommandDialog {
public:
    CQB_VemoChooseFileUI(CQB_FileDialogOptions* options, CQB_VemoWorkspaceUI* workspace)
        : CQB_VemoCommandDialog(workspace), options_(options) {}
    CQB_FileDialogOptions* GetOptions() const { return options_; }

    // Each adds its combined type, its single types and "All Files (*.*)" after the types
    // already there, sets the filter flag and answers true (false without options).
    virtual bool SetProjectFilters();
    virtual bool SetReadableFileFilters();
    virtual bool SetImageFilters();
    virtual bool SetFontFilters();

private:
    bool add_set(const wchar_t* description, std::initializer_list<const wchar_t*> combined,
                 std::initializer_list<const wchar_t*> singles);

    CQB_FileDialogOptions* options_ = nullptr;
};

// Answers into a result record of its own.
class CQB_VemoChooseFolderUI : public CQB_VemoChooseFileUI {
public:
    CQB_VemoChooseFolderUI(CQB_FileDialogOptions* options, CQB_VemoWorkspaceUI* workspace);
    ~CQB_VemoChooseFolderUI() override;
    CQB_FileDialogResult& GetResult() { return *result_; }
    TQB_Event<CQB_FileDialogResult*>& ResultEvent() { return result_event_; }

private:
    TQB_Event<CQB_FileDialogResult*> result_event_;
    std::unique_ptr<CQB_FileDialogResult> result_;
};
