// The check that runs on OK of the library import dialogs before anything is written: an empty
// package and invalid items are refused, and the user chooses which existing files to overwrite.
#pragma once

#include <functional>
#include <vector>

#include "core/files/file_path.h"
#include "platform/win/win_types.h"

class CQB_VemoOnlineAccount;
class CQB_VemoPublishItem;
class CQB_VemoPublishPackage;

namespace tarnix::ui {

// The string ids the check and the failed run report with.
inline constexpr unsigned kImportErrorCaption = 133;
inline constexpr unsigned kImportNothingToPublish = 521;
inline constexpr unsigned kImportInvalidCaption = 180;
inline constexpr unsigned kImportNeedsTitle = 512;
inline constexpr unsigned kImportNeedsCategory = 513;
inline constexpr unsigned kImportNeedsPrice = 514;
inline constexpr unsigned kImportInvalidInput = 515;
// The check's own code for a title that cannot name a file in the destination folder.
inline constexpr int kImportUnsafeTitle = 6;

// The text string for a validation code (1 title, 3 category, 4 price, anything else 515).
unsigned ImportValidationText(int code);

// Whether the title names one file inside a folder as it is: no "/", "\\", ":", "..", control
// characters or leading ".", nothing the writer would have to change.
bool ImportTitleIsSafe(const wchar_t* title);

// The path the build writes the item to in `folder`; the existence test uses the same.
CQB_FilePath ImportOutputPath(const CQB_VemoPublishItem& item, const CQB_FilePath& folder);

// Validates every item (first failure wins) and then refuses unsafe titles: 0 when all pass,
// else the code of the first failure.
int ValidateImportPackage(CQB_VemoPublishPackage& package);

// Asks about the listed items (the replace list holds their indices): IDOK after "Replace Files"
// with each item's replace flag set from its row, anything else to stop.
using ImportReplaceAsk =
    std::function<::win::INT_PTR(const std::vector<CQB_VemoPublishItem*>& items)>;

// True when the import may go on. Shows the error boxes over `owner`; fills the account's replace
// list with the items whose files exist in `destination`; after "Replace Files" an unticked
// item's include flag is cleared. `ask` defaults to the Replace Designs dialog.
bool CheckImportAndAskReplace(::win::HWND owner, CQB_VemoPublishPackage& package,
                              const CQB_FilePath& destination, CQB_VemoOnlineAccount* account,
                              const ImportReplaceAsk& ask = {});

}  // namespace tarnix::ui
