// The mat-template and pattern browsers' tags dialogs over the library tags dialog.
#include "ui/library/browser_tags.h"

CQB_VemoBrowserTagsDialog::CQB_VemoBrowserTagsDialog(CQB_VemoBrowserSourceView* view,
                                                     CQB_VemoFileEntry* entry)
    : CQB_VemoMyLibraryTagsDialog(entry,
                                  Rules{/*source_is_path=*/false, /*stores_description=*/false,
                                        /*native_read_only=*/false}),
      source_(view) {}

bool CQB_VemoBrowserTagsDialog::UpdateIndex(CQB_VemoFileEntry* edited) {
    return source_ != nullptr && source_->UpdateEntryMeta(edited);
}
