// Publish packages: the items of a run, their joint validation and the separate-items and
// collection runs with the upload archive.
#include "formats/publish/publish_package.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "core/files/program_folders.h"
#include "core/files/zip_archive.h"
#include "formats/publish/publish_progress.h"
#include "platform/sys/atomic_file.h"

namespace {

void report(CQB_VemoPublishProgress* progress, const std::wstring& text) {
    if (progress != nullptr) {
        progress->SetText(text);
    }
}

// Makes the folder unless it exists; false when it is not there afterwards.
bool ensure_folder(const CQB_FilePath& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.GetPathUtf8(), error);
    return std::filesystem::is_directory(folder.GetPathUtf8(), error);
}

}  // namespace

CQB_VemoPublishPackage::CQB_VemoPublishPackage(const CQB_MediaImporterRegistry* importers)
    : importers_(importers) {
    Clear();
    if (EnsureProgramTempFolder()) {
        CQB_FilePath ex;
        ex.SetInTempFolder(L"_ex", true);
        if (ensure_folder(ex)) {
            // The run's previews live in a folder of its own, so two runs never collide.
            working_folder_.SetPath(
                MakePrivateRunFolder((ProgramTempSubfolderName() + L"/_ex/run_").c_str()));
        }
    }
}

CQB_VemoPublishPackage::~CQB_VemoPublishPackage() {
    items_.clear();
    detached_.clear();
    if (!working_folder_.IsEmpty()) {
        std::error_code error;
        std::filesystem::remove_all(working_folder_.GetPathUtf8(), error);
    }
}

void CQB_VemoPublishPackage::Clear() {
    preview_counter_ = 1;
    mode = 0;
    main_item_ = nullptr;
    items_.clear();
    detached_.clear();
}

void CQB_VemoPublishPackage::SetName(const CQB_WString& text) {
    name.Assign(text);
    SetOwnerForAll(text);
}

CQB_VemoPublishItem* CQB_VemoPublishPackage::AddItemFromFile(const CQB_FilePath& path) {
    auto item = std::make_unique<CQB_VemoPublishItem>(this);
    item->owner.Assign(name);
    if (!item->LoadFromFile(path)) {
        return nullptr;
    }
    items_.push_back(std::move(item));
    return items_.back().get();
}

void CQB_VemoPublishPackage::RemoveAtIndices(std::size_t count, const std::size_t* indices) {
    if (indices == nullptr) {
        return;
    }
    std::vector<bool> remove(items_.size(), false);
    for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] < items_.size()) {
            remove[indices[i]] = true;
        }
    }
    std::vector<std::unique_ptr<CQB_VemoPublishItem>> kept;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!remove[i]) {
            kept.push_back(std::move(items_[i]));
        } else if (items_[i].get() == main_item_) {
            detached_.push_back(std::move(items_[i]));
        }
    }
    items_ = std::move(kept);
}

void CQB_VemoPublishPackage::RemoveAll() {
    main_item_ = nullptr;
    mode = 0;
    items_.clear();
    detached_.clear();
}

void CQB_VemoPublishPackage::SetOwnerForAll(const CQB_WString& text) {
    for (const auto& item : items_) {
        item->owner.Assign(text);
    }
}

void CQB_VemoPublishPackage::SetCategoryForAll(const CQB_WString& text) {
    for (const auto& item : items_) {
        item->category.Assign(text);
    }
}

void CQB_VemoPublishPackage::SetPriceForAll(std::int32_t price) {
    for (const auto& item : items_) {
        item->price = price;
    }
}

void CQB_VemoPublishPackage::SetMainItem(CQB_VemoPublishItem* item) {
    main_item_ = item;
}

bool CQB_VemoPublishPackage::Validate() {
    status = 0;
    for (const auto& item : items_) {
        if (!item->Validate()) {
            status = item->status;
            return false;
        }
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        for (std::size_t j = i + 1; j < items_.size(); ++j) {
            if (items_[i]->title.Equals(items_[j]->title.c_str(), false)) {
                status = kStatusDuplicateTitles;
                return false;
            }
        }
    }
    return true;
}

bool CQB_VemoPublishPackage::write_item(CQB_VemoPublishItem& item, const CQB_FilePath& folder,
                                        std::uint32_t flags) {
    item.owner.Assign(name);
    if (!item.WriteLibraryFile(folder, flags)) {
        status = item.status;
        return false;
    }
    output_paths_.Add(item.output_path);
    return true;
}

bool CQB_VemoPublishPackage::make_upload_archive(const CQB_FilePath& destination,
                                                 CQB_VemoPublishProgress* progress) {
    // The leading 0 is read by the account's later naming step.
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> number(kUploadLow, kUploadHigh - 1);
    const std::wstring file = L"0_Upload_" + std::to_wstring(number(generator)) + L".zip";
    upload_archive_.SetInFolder(destination, file.c_str());
    std::string temp;
    if (!tarnix::platform::begin_file_replacement(upload_archive_.GetPathUtf8(), temp)) {
        report(progress, L"The upload archive cannot be written.");
        return false;
    }
    // Written beside its place and renamed, so a failed archive never costs the old one.
    if (!ZipFiles(output_paths_, CQB_FilePath(CQB_WString::FromUtf8(temp.c_str()).c_str())) ||
        !tarnix::platform::commit_file_replacement(temp, upload_archive_.GetPathUtf8())) {
        tarnix::platform::discard_file_replacement(temp);
        report(progress, L"The upload archive cannot be written.");
        return false;
    }
    return true;
}

bool CQB_VemoPublishPackage::Build(const CQB_FilePath& destination, std::uint32_t flags,
                                   CQB_VemoPublishProgress* progress) {
    status = 0;
    output_paths_.Clear();
    upload_archive_ = CQB_FilePath();
    const bool collection = mode == kModeCollection;
    if (collection && main_item_ == nullptr) {
        return false;
    }
    if (progress != nullptr) {
        progress->SetRange(0, static_cast<std::int64_t>(items_.size()));
    }
    if (working_folder_.IsEmpty()) {
        report(progress, L"The working folder of the run cannot be made.");
        return false;
    }
    if (!ensure_folder(destination)) {
        report(progress, L"The folder " + destination.Text() + L" cannot be made.");
        return false;
    }
    CQB_FilePath folder = destination;
    if (collection) {
        folder.SetInFolder(destination, tarnix::formats::SafeFileName(
                                            main_item_->title.ToStdWString()).c_str());
        if (!tarnix::formats::PathLiesInside(destination, folder) || !ensure_folder(folder)) {
            report(progress, L"The folder " + folder.Text() + L" cannot be made.");
            return false;
        }
    }
    for (const auto& item : items_) {
        if ((collection || item->include != 0) && !write_item(*item, folder, flags)) {
            return false;
        }
        if (progress != nullptr) {
            progress->StepBy(1);
        }
    }
    if ((flags & kFlagUploadArchive) != 0) {
        return make_upload_archive(destination, progress);
    }
    return true;
}
