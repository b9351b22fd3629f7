// The file services of the cloud drives, one per drive kind, as the open paths ask them.
#pragma once

#include <functional>

class CQB_FilePath;

// One drive's file service. Completion handlers are kept until ClearHandlers.
class CQB_CloudService {
public:
    // The local copy of a fetched item, and whether the fetch failed.
    using FetchDone = std::function<void(const CQB_FilePath& fetched, bool failed)>;
    using ConnectDone = std::function<void()>;

    virtual ~CQB_CloudService() = default;

    virtual bool IsConnected() const = 0;
    // Fetches the item into a local file and reports it to `done`.
    virtual void FetchFile(const CQB_FilePath& item, FetchDone done) = 0;
    virtual void SetMode(int mode) = 0;
    virtual void Connect(ConnectDone done) = 0;
    virtual void ClearHandlers() = 0;
};

class CQB_CloudServiceSet {
public:
    virtual ~CQB_CloudServiceSet() = default;

    virtual void ClearAllHandlers() = 0;
    // The service of the path's drive kind; null for a local path or a drive without one.
    virtual CQB_CloudService* GetServiceFor(const CQB_FilePath& path) = 0;
};

// This system reaches no cloud drive: every path is local and has no service.
class CQB_LocalOnlyServiceSet final : public CQB_CloudServiceSet {
public:
    void ClearAllHandlers() override {}
    CQB_CloudService* GetServiceFor(const CQB_FilePath&) override { return nullptr; }
};

// The program's service set, the local-only one unless another was installed.
CQB_CloudServiceSet& CloudServices();
// Installs `set` (not owned) as the program's; null restores the local-only set.
void SetCloudServices(CQB_CloudServiceSet* set);
