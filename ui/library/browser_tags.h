// The tags dialogs of the mat-template and pattern browsers: the library tags dialog in the
// form those browsers give it.
#pragma once

#include "ui/library/tags_dialog.h"

class CQB_VemoFileEntry;

// What a browser's source view does once an SVG entry's file holds new tags: the view enters
// them in the index it shows the entry from. Implemented by the browsers' source views.
class CQB_VemoBrowserSourceView {
public:
    virtual ~CQB_VemoBrowserSourceView() = default;
    virtual bool UpdateEntryMeta(CQB_VemoFileEntry* entry) = 0;
};

// The browsers' form: "Source:" names the entry, the description is shown but never changed
// and a native entry may be edited. Only an SVG entry is written to its file and the index;
// mat templates and patterns take the values in memory.
class CQB_VemoBrowserTagsDialog : public CQB_VemoMyLibraryTagsDialog {
public:
    CQB_VemoBrowserTagsDialog(CQB_VemoBrowserSourceView* view, CQB_VemoFileEntry* entry);

protected:
    bool UpdateIndex(CQB_VemoFileEntry* edited) override;

private:
    CQB_VemoBrowserSourceView* source_;
};

class CQB_VemoMyCanvasTagsDialog : public CQB_VemoBrowserTagsDialog {
public:
    using CQB_VemoBrowserTagsDialog::CQB_VemoBrowserTagsDialog;
};

class CQB_VemoMyPatternsTagsDialog : public CQB_VemoBrowserTagsDialog {
public:
    using CQB_VemoBrowserTagsDialog::CQB_VemoBrowserTagsDialog;
};
