// Identity of a project kept in a cloud drive, carried by a CQB_FilePath.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/wstring.h"

// Base of the per-drive data. Texts are owned and may be null.
class CQB_CloudDriveFileData {
public:
    CQB_CloudDriveFileData() = default;
    CQB_CloudDriveFileData(const CQB_CloudDriveFileData&) = delete;
    CQB_CloudDriveFileData& operator=(const CQB_CloudDriveFileData&) = delete;
    virtual ~CQB_CloudDriveFileData();

    // Frees every text (and the derived classes' members) and clears the flag.
    virtual void Clear();
    // The item's identifier in the drive ("id"), or null.
    virtual const CQB_WString* GetId() const;
    virtual void SetId(const CQB_WString& text);
    // The item's "mt" text, or null.
    virtual const CQB_WString* GetMt() const;
    virtual void SetMt(const CQB_WString& text);
    virtual void SetFlag(std::uint8_t flag);
    virtual std::uint8_t GetFlag() const;

protected:
    // Copies the base members that `other` has (texts through SetId and SetMt).
    void copy_base(const CQB_CloudDriveFileData& other);

private:
    std::unique_ptr<CQB_WString> id_;
    std::unique_ptr<CQB_WString> mt_;
    std::uint8_t flag_ = 0;
};

class CQB_DropBoxFileData : public CQB_CloudDriveFileData {
public:
    ~CQB_DropBoxFileData() override;
    void Clear() override;
    // Clears, then copies every text the source has and the flag.
    void Assign(const CQB_DropBoxFileData& other);

    // The revision text ("rv"), or null.
    const CQB_WString* GetRevision() const { return revision_.get(); }
    void SetRevision(const CQB_WString& text);
    // The text of the "lw" attribute, or null.
    const CQB_WString* GetLw() const { return lw_.get(); }
    void SetLw(const CQB_WString& text);

private:
    std::unique_ptr<CQB_WString> revision_;
    std::unique_ptr<CQB_WString> lw_;
};

// The members Google Drive and OneDrive data share.
class CQB_CloudDriveFileDataExtended : public CQB_CloudDriveFileData {
public:
    ~CQB_CloudDriveFileDataExtended() override;
    void Clear() override;
    // Clears, then copies the revision, every text the source has, its string vector and flag.
    void AssignExtended(const CQB_CloudDriveFileDataExtended& other);

    std::uint32_t GetRevision() const { return revision_; }
    void SetRevision(std::uint32_t revision) { revision_ = revision; }
    const CQB_WString* GetExtraText() const { return extra_.get(); }
    void SetExtraText(const CQB_WString& text);
    // The string vector, or null.
    const CQB_WStringVector* GetStrings() const { return strings_.get(); }
    CQB_WStringVector& MakeStrings();

private:
    std::uint32_t revision_ = 0;
    std::unique_ptr<CQB_WString> extra_;
    std::unique_ptr<CQB_WStringVector> strings_;
};

// Distinct classes so that the kind of a path follows from which member holds the data.
class CQB_GoogleDriveFileData : public CQB_CloudDriveFileDataExtended {};
class CQB_SkyDriveFileData : public CQB_CloudDriveFileDataExtended {};
