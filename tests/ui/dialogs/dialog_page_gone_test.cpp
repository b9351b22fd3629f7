// Dialogs that preview on the page or hold a step open, ended after their page was deleted under
// them (as the program's close empties its documents): each goes without touching the page.
#include <gtest/gtest.h>

#include <memory>

#include "document/doc/document.h"
#include "document/page/page.h"
#include "framework/dialogs/dialog.h"
#include "resources/command_ids.h"
#include "tests/ui/dialogs/fx_dialog_test.h"

namespace tarnix::test {
namespace {

struct PageGoneCase {
    const char* name;
    int command;
};

constexpr PageGoneCase kPageGoneCases[] = {
    {"drop shadow", cmd::kEffectsDropShadow},
    {"cast shadow", cmd::kEffectsCastShadow},
    {"3d extrude", cmd::kEffects3dExtrude},
    {"shadow layer", cmd::kEffectsShadowLayerContourCut},
    {"rhinestones", cmd::kEffectsRhinestones},
    {"lattice", cmd::kEffectsLattice},
    {"line fill", cmd::kEffectsLineFill},
    {"duplicate", cmd::kObjectDuplicate},
    {"rotated duplicate", cmd::kObjectDuplicateRotated},
    {"path offset", cmd::kPathOffsetPath},
};

using DialogPageGone = FxDialogTest;

TEST_F(DialogPageGone, ADialogWhosePageWentCleansUpNothing) {
    for (const PageGoneCase& c : kPageGoneCases) {
        SCOPED_TRACE(c.name);
        if (document_->current_page == nullptr) {
            document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
            document_->current_page = document_->pages.back().get();
        }
        add_selected_square();
        bool ran = false;
        ui_.run_steps({
            [&](::win::HWND dialog) {
                ran = true;
                document_->current_page = nullptr;
                document_->DeleteAllPages();
                // Ended by the base, not by its own Cancel, which would take its preview back.
                CQB_Dialog::FromHandle(dialog)->EndDialog(::win::IDCANCEL);
            },
        });
        command(c.command);
        EXPECT_TRUE(ran);
    }
}

}  // namespace
}  // namespace tarnix::test
