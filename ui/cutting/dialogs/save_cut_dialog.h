// CQB_VemoCutterSaveCutDialog: "Save to USB Drive", where a cut is saved as a plot file in a
// folder (a removable drive's root at first) instead of being sent to the cutter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoCutJobList;
class CQB_VemoDevice;
class CQB_VemoCutHost;

namespace tarnix::platform {
class RemovableDriveSource;
}

namespace tarnix::ui {

// A typed plot file name: not empty, without "/", NUL or control characters, not only dots.
bool IsValidPlotFileName(const std::wstring& name);
// The name with ".plt" added when it has no extension.
std::wstring WithPlotExtension(const std::wstring& name);
// "%06d.plt" of the registration marks' barcode number; empty for 0.
std::wstring BarcodeFileName(std::int32_t barcode);
// The folder a run starts in: the remembered one while it exists, else the first removable
// drive's root that exists; empty for none.
std::wstring StartFolder(const std::wstring& remembered, const std::vector<std::string>& roots);

}  // namespace tarnix::ui

class CQB_VemoCutterSaveCutDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 780;
    enum Item : int {
        kChoose = 1924,
        kLocation = 1925,
        kNameBox = 1599,
        kAddRegMarks = 1169,
    };
    static constexpr unsigned kSelectFolder = 359;
    static constexpr unsigned kValidName = 423;
    static constexpr unsigned kChooseTitle = 1168;
    static constexpr unsigned kReplaceQuestion = 3330;
    // Makers whose marks name the file, and the one that adds the marks by default.
    static constexpr std::int32_t kMakerMarksTicked = 47;
    static constexpr std::int32_t kMakerBarcodeA = 118;
    static constexpr std::int32_t kMakerBarcodeB = 126;

    CQB_VemoCutterSaveCutDialog(CQB_VemoCutHost* workspace, CQB_VemoDevice* device);

    // Runs it modally over `owner`: 1 when the device now has an output file, 2 for Cancel.
    ::win::INT_PTR Run(::win::HWND owner);
    // The jobs the cut writes, so every file name they take is checked before it is replaced.
    void SetJobList(const CQB_VemoCutJobList* jobs) { jobs_ = jobs; }
    // Where every run lists removable drives; null (the default) is the system.
    static void UseDriveSource(tarnix::platform::RemovableDriveSource* drives);
    // The folder of the last run, offered first while it exists; kept for the program's run.
    static CQB_FilePath& LastFolder();

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // The folder chooser; false when the user cancelled.
    virtual bool ChooseFolder(CQB_FilePath* folder);
    void OnChoose();
    void OnRegMarksToggled();
    // Validates, asks before replacing, then gives the device its output file; false keeps the
    // dialog open.
    bool Save();

    const CQB_FilePath& GetFolder() const { return folder_; }
    const CQB_WString& GetDefaultName() const { return default_name_; }

private:
    void set_folder(const std::wstring& folder);
    void show_error(unsigned text_id);
    // False when the user keeps the files the cut would write over.
    bool may_replace(const std::wstring& path);

    CQB_ControlButton choose_;
    CQB_ControlStaticText location_;
    CQB_ControlEditBox name_box_;
    CQB_ControlCheckBox reg_marks_box_;
    CQB_FilePath folder_;
    CQB_WString name_;
    CQB_WString default_name_;
    CQB_VemoDevice* device_;
    CQB_VemoCutHost* workspace_;
    const CQB_VemoCutJobList* jobs_ = nullptr;
};
