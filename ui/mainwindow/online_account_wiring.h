// The main window's side of the online accounts: the server address from the settings, the
// sign-in dialogs, the store window's link to the store account and the automatic sign-in at
// start-up.
#pragma once

#include <cstdint>

class CQB_AppSettings;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// The request number of the main window's and the store window's requests.
inline constexpr std::int32_t kMainWindowRequestTag = 5;
// The synchronisation check of the start-up.
inline constexpr std::uint32_t kStartupSyncFlags = 15;

// "account_server" of the settings as the server's origin; a refused address keeps the default
// and answers false.
bool ApplyAccountServerSetting(const CQB_AppSettings& settings);

// At start-up, after the accounts were made: the dialogs' factory, the address, the store
// window's link, then the store account's kept sign-in sent again and, once it is accepted, the
// synchronisation check. Both requests run on worker threads: the window shows at once.
void StartOnlineAccounts(CQB_VemoWorkspaceUI& workspace);
// The main window's end: nothing listens to the accounts any more.
void StopOnlineAccounts(const CQB_VemoWorkspaceUI& workspace);

// Runs the sign-in dialog of the account of `kind` over the main window; the dialog's result
// (0 signed in, 1001 cancelled, else the failure's code).
long RunAccountSignIn(CQB_VemoWorkspaceUI& workspace, std::int32_t kind);

}  // namespace tarnix::ui
