// Cloud-drive data holders.
#include "core/files/cloud_drive.h"

namespace {

void set_text(std::unique_ptr<CQB_WString>& slot, const CQB_WString& text) {
    if (!slot) {
        slot = std::make_unique<CQB_WString>();
    }
    slot->Assign(text);
}

}  // namespace

CQB_CloudDriveFileData::~CQB_CloudDriveFileData() = default;

void CQB_CloudDriveFileData::Clear() {
    id_.reset();
    mt_.reset();
    flag_ = 0;
}

const CQB_WString* CQB_CloudDriveFileData::GetId() const {
    return id_.get();
}

void CQB_CloudDriveFileData::SetId(const CQB_WString& text) {
    set_text(id_, text);
}

const CQB_WString* CQB_CloudDriveFileData::GetMt() const {
    return mt_.get();
}

void CQB_CloudDriveFileData::SetMt(const CQB_WString& text) {
    set_text(mt_, text);
}

void CQB_CloudDriveFileData::SetFlag(std::uint8_t flag) {
    flag_ = flag;
}

std::uint8_t CQB_CloudDriveFileData::GetFlag() const {
    return flag_;
}

void CQB_CloudDriveFileData::copy_base(const CQB_CloudDriveFileData& other) {
    if (const CQB_WString* id = other.GetId()) {
        SetId(*id);
    }
    if (const CQB_WString* mt = other.GetMt()) {
        SetMt(*mt);
    }
    SetFlag(other.GetFlag());
}

CQB_DropBoxFileData::~CQB_DropBoxFileData() = default;

void CQB_DropBoxFileData::Clear() {
    revision_.reset();
    lw_.reset();
    CQB_CloudDriveFileData::Clear();
}

void CQB_DropBoxFileData::Assign(const CQB_DropBoxFileData& other) {
    if (&other == this) {
        return;
    }
    Clear();
    copy_base(other);
    if (other.revision_) {
        SetRevision(*other.revision_);
    }
    if (other.lw_) {
        SetLw(*other.lw_);
    }
}

void CQB_DropBoxFileData::SetRevision(const CQB_WString& text) {
    set_text(revision_, text);
}

void CQB_DropBoxFileData::SetLw(const CQB_WString& text) {
    set_text(lw_, text);
}

CQB_CloudDriveFileDataExtended::~CQB_CloudDriveFileDataExtended() = default;

void CQB_CloudDriveFileDataExtended::Clear() {
    revision_ = 0;
    extra_.reset();
    strings_.reset();
    CQB_CloudDriveFileData::Clear();
}

void CQB_CloudDriveFileDataExtended::AssignExtended(const CQB_CloudDriveFileDataExtended& other) {
    if (&other == this) {
        return;
    }
    Clear();
    revision_ = other.revision_;
    copy_base(other);
    if (other.extra_) {
        SetExtraText(*other.extra_);
    }
    if (other.strings_) {
        CQB_WStringVector& strings = MakeStrings();
        for (const auto& entry : *other.strings_) {
            if (entry) {
                WStringVectorAppendCopy(strings, *entry);
            }
        }
    }
}

void CQB_CloudDriveFileDataExtended::SetExtraText(const CQB_WString& text) {
    set_text(extra_, text);
}

CQB_WStringVector& CQB_CloudDriveFileDataExtended::MakeStrings() {
    if (!strings_) {
        strings_ = std::make_unique<CQB_WStringVector>();
    }
    return *strings_;
}
