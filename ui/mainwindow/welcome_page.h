// The welcome page shown while no document is open, the dimmed still of the main window it sits
// on, the Recovered Projects window and the two project thumbnail grids they show.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "resources/command_ids.h"
#include "ui/controls/custom_control.h"

class CQB_Image;
class CQB_VemoWorkspaceUI;

// Project files as a grid of thumbnails (116-pixel cells after a 16-pixel margin) inside a
// scroll view: the pointer over a cell names its file, a press on it hands the file on.
class CQB_VemoControlProjectThumbs : public CQB_ControlScrollViewContent {
public:
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr int kMargin = 16;
    static constexpr int kCell = 116;
    // The picture's box inside its cell; the rest is the gap to the next cell.
    static constexpr int kPicture = 100;

    using HoverHandler = std::function<void(const std::wstring& text)>;
    using PressHandler = std::function<void(const CQB_FilePath& path)>;

    ~CQB_VemoControlProjectThumbs() override;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void UpdateView(bool present) override;

    // The files shown, in order; their pictures are read at once (a file without one shows an
    // empty cell).
    void SetFiles(const std::vector<CQB_FilePath>& files);
    const CQB_FilePathList& Files() const { return files_; }
    CQB_FilePathList& Files() { return files_; }
    // After the list changed: pictures read anew, the scroll range and picture redone.
    void Reload();
    // After a resize: the scroll range and picture redone for the pictures held.
    void Refresh();
    // Switched off the control neither names nor opens anything any more.
    void SetActive(bool active) { active_ = active; }
    void SetHoverHandler(HoverHandler handler) { on_hover_ = std::move(handler); }
    void SetPressHandler(PressHandler handler) { on_press_ = std::move(handler); }

    // The file index under a client point (scroll position counted), or -1.
    int IndexAt(int x, int y) const;
    int Columns() const;
    // The cell of an index in client coordinates.
    ::win::RECT CellRect(int index) const;
    virtual void OnMouseMove(int x, int y);
    virtual void OnButtonDown(int x, int y);

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void render();
    void present();
    void read_pictures();

    CQB_FilePathList files_;
    std::vector<std::unique_ptr<CQB_Image>> pictures_;
    tarnix::ui::BackBuffer buffer_;
    HoverHandler on_hover_;
    PressHandler on_press_;
    int hovered_ = -1;
    bool active_ = true;
};

// The welcome page's recent projects (item 2329).
class CQB_VemoControlWelcomeRecentThumbs : public CQB_VemoControlProjectThumbs {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOWELCOME";
    CQB_VemoControlWelcomeRecentThumbs();
};

// The Recovered Projects window's thumbnails (item 2396).
class CQB_VemoControlRecoveredDocsThumbs : public CQB_VemoControlProjectThumbs {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMORECOVERY";
    CQB_VemoControlRecoveredDocsThumbs();
};

// The overlay: one image control over the whole client area of the main window, showing its
// still at a tenth of the brightness, centred on black and never enlarged.
class CQB_VemoTransparentBgUI : public CQB_Dialog {
public:
    static constexpr int kResource = 968;
    static constexpr int kImage = 2382;

    explicit CQB_VemoTransparentBgUI(CQB_VemoWorkspaceUI* workspace) : workspace_(workspace) {}
    ~CQB_VemoTransparentBgUI() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    CQB_ControlImage& Image() { return image_; }

private:
    CQB_VemoWorkspaceUI* workspace_;
    CQB_ControlImage image_;
};

// The welcome page (resource 940): New Project, Open Project, Recovered Projects and the recent
// projects.
class CQB_VemoWelcomeUI : public CQB_Dialog {
public:
    static constexpr int kResource = 940;
    static constexpr int kDialogNumber = 2235;
    static constexpr int kPictureId = 468;
    // The main window's File > New Project and Open Project.
    static constexpr int kNewProjectCommand = tarnix::cmd::kFileNewProject;
    static constexpr int kOpenProjectCommand = tarnix::cmd::kFileOpenProject;
    enum Item : int {
        kPicture = 1760,
        kHoverText = 2325,
        kRecent = 2329,
        kNewProject = 2339,
        kOpenProject = 2340,
        kRecoveredProjects = 2394,
        kClearRecent = 2440,
    };

    explicit CQB_VemoWelcomeUI(CQB_VemoWorkspaceUI* workspace);

    bool BindControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    virtual void FillControls();

    void ShowHoverText(const std::wstring& text);
    // Opens through the main window (open flags 0); its answer.
    bool OpenProject(const CQB_FilePath& path, std::uint32_t flags);
    // The Recovered Projects window, modally over the main window.
    void ShowRecoveredProjects();

    CQB_VemoControlWelcomeRecentThumbs& Recent() { return recent_; }
    CQB_ControlStaticText& HoverText() { return hover_; }
    CQB_ControlImage& Picture() { return picture_; }

private:
    void load_recent();

    CQB_VemoWorkspaceUI* workspace_;
    CQB_VemoControlWelcomeRecentThumbs recent_;
    CQB_ControlImage picture_;
    CQB_ControlStaticText hover_;
    CQB_ControlButton new_project_;
    CQB_ControlButton open_project_;
    CQB_ControlButton recovered_;
};

// Recovered Projects (resource 970): the crash-recovery folder's project files as thumbnails; a
// press on one closes the window and opens that project as a copy.
class CQB_VemoRecoveredDocsUI : public CQB_Dialog {
public:
    static constexpr int kResource = 970;
    static constexpr int kDialogNumber = 2237;
    static constexpr unsigned kRemoveCaption = 2903;
    static constexpr unsigned kRemoveQuestion = 2904;
    static constexpr unsigned kRemoveFailed = 2905;
    enum Item : int {
        kRemoveAll = 2395,
        kThumbs = 2396,
        kScrollBar = 2397,
        kHoverText = 2398,
    };

    explicit CQB_VemoRecoveredDocsUI(CQB_VemoWorkspaceUI* workspace);

    bool BindControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    virtual void FillControls();
    void ShowHoverText(const std::wstring& text);

    // The crash-recovery folder's project files ("*.plyx…"), sorted by name.
    static std::vector<CQB_FilePath> RecoveredFiles();
    // To the desktop's trash, deleted only where there is no trash; false with the file left.
    static std::function<bool(const CQB_FilePath&)> DefaultRemover();
    // How Remove All takes each file away (tests put in one that fails).
    std::function<bool(const CQB_FilePath&)> remover = DefaultRemover();

    CQB_VemoControlRecoveredDocsThumbs& Thumbs() { return thumbs_; }
    CQB_ControlScrollBar& ScrollBar() { return bar_; }
    CQB_ControlButton& RemoveAll() { return remove_all_; }
    CQB_ControlStaticText& HoverText() { return hover_; }

private:
    // After the question: each file to the trash; the ones left stay listed and are reported.
    void remove_all();

    CQB_VemoWorkspaceUI* workspace_;
    CQB_ControlScrollView view_;
    CQB_ControlScrollBar bar_;
    CQB_VemoControlRecoveredDocsThumbs thumbs_;
    CQB_ControlStaticText hover_;
    CQB_ControlButton remove_all_;
    ::win::RECT initial_client_{};
    CQB_DialogAnchorList anchors_;
};
