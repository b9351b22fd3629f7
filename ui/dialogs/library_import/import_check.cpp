// The import check: validation, the replace list and the Replace Designs question.
#include "ui/dialogs/library_import/import_check.h"

#include <cstdint>
#include <memory>
#include <string>

#include "formats/publish/publish_item.h"
#include "formats/publish/publish_package.h"
#include "framework/dialogs/message_box.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "platform/win/dialog.h"
#include "ui/account/publish_replace_dialog.h"

namespace tarnix::ui {

unsigned ImportValidationText(int code) {
    switch (code) {
        case 1:
            return kImportNeedsTitle;
        case 3:
            return kImportNeedsCategory;
        case 4:
            return kImportNeedsPrice;
        default:
            return kImportInvalidInput;
    }
}

bool ImportTitleIsSafe(const wchar_t* title) {
    if (title == nullptr || title[0] == L'\0') {
        return false;
    }
    const std::wstring text = title;
    if (text.find(L"..") != std::wstring::npos || text.find(L':') != std::wstring::npos) {
        return false;
    }
    // The writer's own cleaning must leave nothing to change, or the file would land under
    // another name than the one checked for.
    return tarnix::formats::SafeFileName(text) == text;
}

CQB_FilePath ImportOutputPath(const CQB_VemoPublishItem& item, const CQB_FilePath& folder) {
    CQB_FilePath path;
    path.SetInFolder(folder, item.SafeOutputName(0).c_str());
    return path;
}

int ValidateImportPackage(CQB_VemoPublishPackage& package) {
    if (!package.Validate()) {
        return package.status != 0 ? package.status : kImportUnsafeTitle;
    }
    for (const auto& item : package.Items()) {
        if (!ImportTitleIsSafe(item->title.c_str())) {
            return kImportUnsafeTitle;
        }
    }
    return 0;
}

bool CheckImportAndAskReplace(::win::HWND owner, CQB_VemoPublishPackage& package,
                              const CQB_FilePath& destination, CQB_VemoOnlineAccount* account,
                              const ImportReplaceAsk& ask) {
    if (package.Items().empty()) {
        ShowErrorBoxRes(owner, kImportErrorCaption, kImportNothingToPublish);
        return false;
    }
    if (const int code = ValidateImportPackage(package); code != 0) {
        ShowErrorBoxRes(owner, kImportInvalidCaption, ImportValidationText(code));
        return false;
    }
    std::vector<std::int32_t> ids;
    std::vector<CQB_VemoPublishItem*> items;
    for (std::size_t i = 0; i < package.Items().size(); ++i) {
        CQB_VemoPublishItem* item = package.Items()[i].get();
        items.push_back(item);
        if (ImportOutputPath(*item, destination).Exists()) {
            ids.push_back(static_cast<std::int32_t>(i));
        }
    }
    // Without the workspace's account the list lives in one of the check's own.
    std::unique_ptr<CQB_VemoOnlineAccount> own_account;
    if (account == nullptr) {
        own_account = std::make_unique<CQB_VemoOnlineAccount>(CQB_VemoOnlineAccount::kLibrary);
        account = own_account.get();
    }
    account->GetSession().SetIdList(ids);
    if (ids.empty()) {
        return true;
    }
    std::vector<CQB_VemoPublishItem*> listed;
    for (const std::int32_t index : ids) {
        listed.push_back(items[static_cast<std::size_t>(index)]);
        listed.back()->replace = 1;
    }
    ::win::INT_PTR answer = ::win::IDCANCEL;
    if (ask) {
        answer = ask(listed);
    } else {
        CQB_VemoPublishReplaceDialog dialog(items, account);
        answer = dialog.Run(owner);
    }
    if (answer != ::win::IDOK) {
        return false;
    }
    for (CQB_VemoPublishItem* item : listed) {
        item->include = item->replace;
    }
    return true;
}

}  // namespace tarnix::ui
