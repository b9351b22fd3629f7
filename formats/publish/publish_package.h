// A publish package: the items of one publish or import-package run, validated together and
// written into a destination folder as library files, one by one or as a collection, with an
// optional upload archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "formats/publish/publish_item.h"

class CQB_VemoPublishProgress;

class CQB_VemoPublishPackage {
public:
    // Build flag bit 2: an upload archive of the written files.
    static constexpr std::uint32_t kFlagUploadArchive = 4;
    static constexpr std::int32_t kModeCollection = 1;
    static constexpr std::int32_t kStatusDuplicateTitles = 5;
    // The random part of the upload archive's name lies in [kUploadLow, kUploadHigh).
    static constexpr int kUploadLow = 10000;
    static constexpr int kUploadHigh = 100000;

    // `importers` reads pictures; null leaves pictures unread.
    explicit CQB_VemoPublishPackage(const CQB_MediaImporterRegistry* importers = nullptr);
    ~CQB_VemoPublishPackage();
    CQB_VemoPublishPackage(const CQB_VemoPublishPackage&) = delete;
    CQB_VemoPublishPackage& operator=(const CQB_VemoPublishPackage&) = delete;

    void Clear();
    void SetName(const CQB_WString& name);
    CQB_VemoPublishItem* AddItemFromFile(const CQB_FilePath& path);
    void RemoveAtIndices(std::size_t count, const std::size_t* indices);
    void RemoveAll();
    void SetOwnerForAll(const CQB_WString& text);
    void SetCategoryForAll(const CQB_WString& text);
    void SetPriceForAll(std::int32_t price);
    bool Validate();
    bool Build(const CQB_FilePath& destination, std::uint32_t flags,
               CQB_VemoPublishProgress* progress);

    // The preview number an item made now takes (the counter then moves on).
    std::int32_t TakePreviewNumber() { return preview_counter_++; }
    // The run's private working folder (inside "_ex" of the program's temporary folder); empty
    // when it could not be made.
    const CQB_FilePath& WorkingFolder() const { return working_folder_; }
    const CQB_MediaImporterRegistry* Importers() const { return importers_; }
    const std::vector<std::unique_ptr<CQB_VemoPublishItem>>& Items() const { return items_; }
    CQB_VemoPublishItem* ItemAt(std::size_t index) const {
        return index < items_.size() ? items_[index].get() : nullptr;
    }
    const CQB_FilePathList& OutputPaths() const { return output_paths_; }
    const CQB_FilePath& UploadArchivePath() const { return upload_archive_; }
    // Chooses a collection run around `item` (one of the items; null ends the choice).
    void SetMainItem(CQB_VemoPublishItem* item);
    CQB_VemoPublishItem* MainItem() const { return main_item_; }

    std::int32_t status = 0;
    std::int32_t mode = 0;
    CQB_WString name;

private:
    bool write_item(CQB_VemoPublishItem& item, const CQB_FilePath& folder, std::uint32_t flags);
    bool make_upload_archive(const CQB_FilePath& destination, CQB_VemoPublishProgress* progress);

    std::vector<std::unique_ptr<CQB_VemoPublishItem>> items_;
    // Taken out of the list by RemoveAtIndices but kept alive: the dialog still points at it.
    std::vector<std::unique_ptr<CQB_VemoPublishItem>> detached_;
    CQB_VemoPublishItem* main_item_ = nullptr;
    CQB_FilePath upload_archive_;
    CQB_FilePathList output_paths_;
    std::int32_t preview_counter_ = 1;
    const CQB_MediaImporterRegistry* importers_ = nullptr;
    CQB_FilePath working_folder_;
};
