// The file dialogs' cloud-drive services: their events, and the set that picks one for a path.
#pragma once

#include <array>
#include <cstddef>

#include "core/system/event.h"

class CQB_FilePath;

// Base of a cloud-drive file service. Its seven notification events are numbered; the services
// themselves name and fire them.
class CQB_CloudService {
public:
    static constexpr std::size_t kEventCount = 7;

    CQB_CloudService() = default;
    virtual ~CQB_CloudService() = default;

    TQB_Event<void*>& Event(std::size_t index) { return events_.at(index); }
    // Clears the handlers of all seven events.
    void ClearHandlers();

private:
    std::array<TQB_Event<void*>, kEventCount> events_;
};

// The services of byte-block, Dropbox, Google Drive and OneDrive items; any may be null. The set
// does not own them.
class CQB_CloudServiceSet {
public:
    CQB_CloudService* byte_block = nullptr;
    CQB_CloudService* dropbox = nullptr;
    CQB_CloudService* google_drive = nullptr;
    CQB_CloudService* onedrive = nullptr;

    // Dropbox, Google Drive, OneDrive, then byte-block services, skipping absent ones.
    void ClearAllHandlers();
    // Null for a null or local path.
    CQB_CloudService* GetServiceFor(const CQB_FilePath* path) const;
};
