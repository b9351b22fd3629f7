// The main window owns the store and the library account for its run.
#include <gtest/gtest.h>

#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using OnlineAccounts = MainWindowTest;

TEST_F(OnlineAccounts, TheMainWindowHoldsOneAccountOfEachKind) {
    CQB_VemoOnlineAccount* store = window_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    CQB_VemoOnlineAccount* library = window_->GetOnlineAccount(CQB_VemoOnlineAccount::kLibrary);
    ASSERT_NE(store, nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(store->GetKind(), CQB_VemoOnlineAccount::kStore);
    EXPECT_EQ(library->GetKind(), CQB_VemoOnlineAccount::kLibrary);
    EXPECT_EQ(store->GetSession().GetAccount(), store);
    // Signed out until a sign-in request is sent.
    EXPECT_FALSE(store->GetSession().IsReady(0));
    EXPECT_EQ(store->GetKindString().rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace tarnix::test
