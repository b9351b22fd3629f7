// What the dialogs ask of the window that runs them, which implements it: the edit step and the
// document, the echo of a change in the panels, page bar and menus, the layers list's commands,
// the trace parameters kept for the session, the fonts, the importers and the export dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/win/win_types.h"
#include "ui/host/edit_step.h"
#include "ui/host/line_fill_defaults.h"

class CQB_UndoAction_Vemo;
class CQB_FilePath;
class CQB_Image;
class CQB_MediaImporterRegistry;
class CQB_VemoFont;
class CQB_VemoFontCache;
class CQB_VemoObject;
class CQB_VemoObjectImporter;
class CQB_VemoPage;
class CQB_VemoPropSideBarUI;
class CQB_VemoSelectionList;
class CQB_WString;
struct CQB_TraceParams;

class CQB_VemoDialogHost : public virtual CQB_VemoEditWorkspace {
public:
    // Which reader a filter text picks (the embroidery kinds share one entry).
    enum class ImportReader { kPostScript, kPdf, kDxf, kFcm, kGsd, kSvg, kEmbroidery, kMtc,
                              kWpc, kPlt };
    // The error box of an import that failed.
    static constexpr unsigned kImportFailedString = 448;

    // Edits: a whole step in one call (see tarnix::ui::record_edit_step; the window also
    // refreshes its menus), an object placed on the current page as one step, and the canvas's
    // edit in progress ended before a dialog changes the design.
    virtual bool RecordUndoStep(const CQB_WString& name, std::uint32_t snapshot_mode,
                                const std::function<void(CQB_UndoAction_Vemo& action)>& change,
                                std::uint32_t flags = 0) = 0;
    virtual bool AddObjectToPage(CQB_VemoObject* object, std::uint32_t placement, double x,
                                 double y) = 0;
    virtual void EndToolEdit() = 0;

    // The layers list's commands that the window runs: Delete, Delete on the list's own
    // selection, a layer's Properties, and a menu item chosen in the list's menus.
    virtual bool DeleteSelection() = 0;
    virtual void DeleteLayerSelection() = 0;
    virtual void ShowLayerProperties(CQB_VemoObject* layer) = 0;
    virtual bool OnCommand(int command_id, ::win::MSG* msg) = 0;

    // The echo of a change: the selection (flag 1: made in the layers list), the properties
    // panel and its side bar, the page bar and the Page menu's list of pages.
    virtual void OnSelectionChanged(CQB_VemoSelectionList* selection, int flag) = 0;
    virtual void RefreshProperties() = 0;
    virtual CQB_VemoPropSideBarUI* GetPropSideBar() = 0;
    virtual void InvalidatePageBar() = 0;
    virtual void RebuildPagesMenu() = 0;

    // The trace dialog's parameters kept for the session: 0 the first record, 1 the second.
    virtual const CQB_TraceParams& GetTraceParams(int index) const = 0;
    virtual CQB_TraceParams& TraceParams(int index) = 0;

    // Fonts: the lists of fonts, and the font or size chosen for the selected texts.
    virtual CQB_VemoFontCache* GetFontLists() = 0;
    virtual void SetFont(CQB_VemoFont* font, int index, std::uint32_t flags) = 0;
    virtual void SetFontSize(double size) = 0;

    // A new reader of that kind, null for the kinds no reader exists for yet. Runs on a worker.
    virtual std::unique_ptr<CQB_VemoObjectImporter> MakeImporter(ImportReader reader,
                                                                 const CQB_WString& filter) = 0;
    // The raster importers the window made at start-up; null where the host has none.
    virtual CQB_MediaImporterRegistry* GetMediaImporters() const { return nullptr; }
    // The picture a project file stores, as a 72 dpi image; false without one.
    virtual bool ReadProjectPreview(const CQB_FilePath& path, CQB_Image& image) { return false; }
    // The export dialog; `purpose` comes back in the choice as its caller value. True when the
    // dialog was shown.
    virtual bool RunExportDialog(int purpose, int filter_index = 0) = 0;
    // The values new line fills start from, which the Line Fill dialog's OK updates; null where
    // the host keeps none.
    virtual CQB_VemoLineFillDefaults* LineFillDefaults() { return nullptr; }
};

namespace tarnix::ui {

// The host's current document's current page; null without either.
CQB_VemoPage* current_page(CQB_VemoEditWorkspace& host);

}  // namespace tarnix::ui
