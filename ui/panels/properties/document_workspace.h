// What the Document section asks of the main window, which implements it.
#pragma once

#include <cstdint>

#include "resources/command_ids.h"

class CQB_VemoDocument;

class CQB_VemoDocumentWorkspace {
public:
    virtual ~CQB_VemoDocumentWorkspace() = default;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    // Flag 1 rebuilds the mat picture first.
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    virtual void InvalidatePageBar() = 0;
    // A Mat Size menu command (cutter-mat-size-custom opens the custom size dialog).
    virtual void SetMatSizeByCommand(int command_id) = 0;
    // 6900 + n: the user's custom size n.
    virtual bool OnCustomMatSizeCommand(unsigned command_id) = 0;
    virtual void OnShowGrid() = 0;
    virtual void OnShowOutlinesOnly() = 0;
    virtual void TogglePrintMargins() = 0;
    virtual void ToggleRegMarks() = 0;
    virtual void OnShowGuidelines(bool show) = 0;
    virtual void OnEditGuidelines() = 0;
    // The orientation command of the Cutter menu: the same question about turning the objects,
    // the same undo step.
    virtual void SetMatOrientation(std::int32_t orientation) {}
    // The document's display unit (0 inch, 1 mm, 2 cm), as the ruler-unit commands set it.
    virtual void SetDocumentUnits(int units) {}
    // The mat template window, owned by the main window.
    virtual void RunMatTemplateDialog() {}
};
