// The workspace's parts whose own windows come later (store downloads, library loaders, side
// panels, online accounts, export options, the cut window): built through one factory, so that a
// test can record them and the program can hand in the real ones as they land.
#pragma once

#include <cstdint>
#include <memory>

#include "library/account/online_account.h"
#include "ui/host/cut_host.h"

class CQB_VemoWorkspaceUI;

// An online account the workspace owns for its run: kind 0 the store's, 1 the library's.
class CQB_VemoOnlineAccountPart : public CQB_VemoWorkspacePart {
public:
    explicit CQB_VemoOnlineAccountPart(std::int32_t kind) : account_(kind) {}
    CQB_VemoOnlineAccount& GetAccount() { return account_; }

private:
    CQB_VemoOnlineAccount account_;
};

// In the workspace's member order.
enum class CQB_VemoWorkspacePartKind : int {
    kDownloadManager,         // the store's, with the kind-0 account
    kAccountDownloadManager,  // the one of the kind-1 account
    kMyLibraryLoader,
    kFontsLoader,
    kProjectsLoader,
    kPatternsLoader,
    kMatTemplatesLoader,
    kDownloadWindow,
    kAccountDownloadWindow,
    kPropSideBar,
    kSplitBar,
    kPropertiesParentView,
    kPropertiesPanel,
    kToolOptionsBar,
    kExportOptions,
    kOnlineAccount0,
    kOnlineAccount1,
};

class CQB_VemoWorkspaceParts {
public:
    virtual ~CQB_VemoWorkspaceParts() = default;
    // The part of that kind for the workspace; null leaves its place empty. May throw: the
    // workspace's parts built so far are then destroyed, last first.
    virtual std::unique_ptr<CQB_VemoWorkspacePart> BuildPart(CQB_VemoWorkspacePartKind kind,
                                                             CQB_VemoWorkspaceUI& workspace);
    // Built after every member.
    virtual std::unique_ptr<CQB_VemoCutWindowPart> BuildCutWindow(CQB_VemoWorkspaceUI& workspace);
    // Told as each step of the workspace's destruction (1 to 9) begins.
    virtual void DestructionStep(int step);
};

// Inert parts, until each window's own class exists.
CQB_VemoWorkspaceParts& DefaultWorkspaceParts();
