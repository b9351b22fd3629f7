// Cloud-drive services of the file dialogs.
#include "core/system/cloud_service.h"

#include "core/files/file_path.h"

void CQB_CloudService::ClearHandlers() {
    for (auto& event : events_) {
        event.ClearHandlers();
    }
}

void CQB_CloudServiceSet::ClearAllHandlers() {
    for (CQB_CloudService* service : {dropbox, google_drive, onedrive, byte_block}) {
        if (service != nullptr) {
            service->ClearHandlers();
        }
    }
}

CQB_CloudService* CQB_CloudServiceSet::GetServiceFor(const CQB_FilePath* path) const {
    if (path == nullptr) {
        return nullptr;
    }
    if (path->HasByteBlock()) {
        return byte_block;
    }
    if (path->GetDropBoxData() != nullptr) {
        return dropbox;
    }
    if (path->GetGoogleDriveData() != nullptr) {
        return google_drive;
    }
    if (path->GetSkyDriveData() != nullptr) {
        return onedrive;
    }
    return nullptr;
}
