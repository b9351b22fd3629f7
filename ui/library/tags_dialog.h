// The tags dialog: title, artist, category, four keywords and description of one library entry.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoFileEntry;
class CQB_VemoMyLibraryViewUI;

// Run modally by the grid's Edit Tags on one entry. An SVG design keeps its tags in its own
// file, rewritten on OK, and the view enters them in the index; a native design is shown only.
class CQB_VemoMyLibraryTagsDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 460;
    static constexpr int kDialogNumber = 2173;
    static constexpr int kSourceText = 1471;
    static constexpr int kTitleEdit = 1463;
    static constexpr int kArtistEdit = 1464;
    static constexpr int kCategoryList = 1465;
    static constexpr int kFirstKeywordEdit = 1466;
    static constexpr int kKeywordEdits = 4;
    static constexpr int kDescriptionEdit = 1470;
    static constexpr std::size_t kMaxRead = 512;
    static constexpr std::size_t kMaxField = 64;
    static constexpr std::size_t kMaxDescription = 255;

    CQB_VemoMyLibraryTagsDialog(CQB_VemoMyLibraryViewUI* view, CQB_VemoFileEntry* entry)
        : view(view), entry(entry) {}
    // Runs modally on resource 460 without an owner window; true when OK stored the values.
    bool Run();

    bool OnInitDialog() override;
    void LoadValues() override;
    // Every field is checked before any is stored: a refusal leaves the entry as it was.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    std::vector<std::unique_ptr<CQB_WString>> categories;

protected:
    // Where the mat-template and pattern browsers' forms of the dialog differ.
    struct Rules {
        bool source_is_path = true;       // else "Source:" shows the entry's name
        bool stores_description = true;   // else shown, never read back nor checked
        bool native_read_only = true;     // a native design (kind 5) is shown only
    };
    CQB_VemoMyLibraryTagsDialog(CQB_VemoFileEntry* entry, const Rules& rules)
        : view(nullptr), entry(entry), rules_(rules) {}
    // After the SVG file took the values: the source view enters them in its index.
    virtual bool UpdateIndex(CQB_VemoFileEntry* edited);

private:
    bool on_ok();

    CQB_ControlStaticText sourceText;
    CQB_ControlEditBox titleEdit;
    CQB_ControlEditBox artistEdit;
    CQB_ControlDropList categoryList;
    std::array<CQB_ControlEditBox, kKeywordEdits> keywordEdits;
    CQB_ControlEditBox descriptionEdit;
    CQB_ControlButton okButton;
    CQB_VemoMyLibraryViewUI* view;
    CQB_VemoFileEntry* entry;
    Rules rules_;
};

namespace tarnix::ui::library {

// A keyword as the index can find it again: trimmed, inner runs of white space become "-".
std::wstring keyword_for_index(const std::wstring& typed);

}  // namespace tarnix::ui::library
