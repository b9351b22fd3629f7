// CQB_VemoCutterManagerDialog: "Manage My Cutters". The user's cutter list is edited in place;
// Done saves the settings record and rebuilds the Cutter menu, only when the list changed.
#pragma once

#include <cstdint>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoCutter;
class CQB_VemoCutterRegistry;
class CQB_VemoCutHost;

class CQB_VemoCutterManagerDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 571;
    static constexpr int kLogNumber = 2941;
    enum Item : int {
        kDone = 1,
        kCutterList = 1600,
        kAdd = 1758,
        kRemove = 1409,
        kRemoveAll = 1410,
        kMakers = 1781,
        kModels = 1782,
    };
    static constexpr unsigned kUnspecified = 883;
    static constexpr unsigned kCutterColumn = 663;
    static constexpr int kCutterColumnWidth = 320;
    static constexpr unsigned kAddCutterCaption = 977;
    static constexpr unsigned kNoDirectCutNote = 1171;
    static constexpr unsigned kSvgOnlyNote = 1172;
    static constexpr std::int32_t kNoDirectCutMaker = 17;
    static constexpr std::int32_t kSvgOnlyMaker = 21;
    // The maker whose machines come with a 15 x 15 inch mat.
    static constexpr std::int32_t kSquareMatMaker = 127;
    static constexpr std::int32_t kSquareMatSide = 15000;

    explicit CQB_VemoCutterManagerDialog(CQB_VemoCutHost& workspace);
    ~CQB_VemoCutterManagerDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    virtual void EndWithResult(int code);

    void RefillCutterList();
    void OnCompanyChanged();
    void OnAddCutter();
    void OnRemoveCutter();
    void OnRemoveAllCutters();
    void UpdateRemoveButton();

    bool IsChanged() const { return changed_; }
    CQB_VemoCutter* GetLastAddedCutter() const { return last_added_; }

protected:
    // The note of a maker this program cannot cut to directly; information only.
    virtual void ShowMakerNote(unsigned text_id);

private:
    CQB_VemoCutter* selected_cutter() const;

    CQB_VemoCutHost& workspace_;
    CQB_ControlListView cutters_;
    CQB_ControlButton add_;
    CQB_ControlButton remove_;
    CQB_ControlButton remove_all_;
    CQB_ControlDropList makers_;
    CQB_ControlDropList models_;
    bool changed_ = false;
    CQB_VemoCutter* last_added_ = nullptr;
};
