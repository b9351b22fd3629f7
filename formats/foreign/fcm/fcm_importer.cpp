#include "formats/foreign/fcm/fcm_importer.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "document/objects/containers.h"
#include "formats/foreign/fcm/fcm_file.h"
#include "geometry/kit/matrix.h"

namespace {

using Importer = CQB_VemoObjectImporterFcm;

Importer& importer_of(void* user) {
    return *static_cast<Importer*>(user);
}

}  // namespace

CQB_VemoObjectImporterFcm::CQB_VemoObjectImporterFcm() {
    SetUnitScale(kUnitScale);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterFcm::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t) {
    failure_.clear();
    if (path.IsEmpty()) {
        failure_ = "There is no file to import.";
        return nullptr;
    }
    const std::string name = path.GetPathUtf8();
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    if (error) {
        failure_ = "The file " + name + " could not be opened.";
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        failure_ = "The file is larger than 64 MiB.";
        return nullptr;
    }
    std::uint32_t read = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(read, kMaxFileBytes);
    if (bytes == nullptr) {
        failure_ = size == 0 ? "The file " + name + " is empty."
                             : "The file " + name + " could not be read.";
        return nullptr;
    }
    return ImportBytes(bytes.get(), read, path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterFcm::ImportBytes(const std::uint8_t* data,
                                                                       std::size_t size,
                                                                       const CQB_FilePath& path) {
    failure_.clear();
    out_of_range_ = false;
    too_many_ = false;
    points_ = 0;
    if (size > kMaxFileBytes) {
        failure_ = "The file is larger than 64 MiB.";
        return nullptr;
    }
    sourceName = CQB_WString(path.GetFileName(CQB_FilePath::kNoExtension).c_str());
    SetUnitScale(kUnitScale);

    CQB_FcmFile file;
    file.userData = this;
    file.callbacks.onBeginPiece = [](void* u) { importer_of(u).BeginPiece(); };
    file.callbacks.onEndPiece = [](void* u) { importer_of(u).EndPath(); };
    file.callbacks.onMoveTo = [](double x, double y, void* u) { importer_of(u).MoveTo(x, y); };
    file.callbacks.onLineTo = [](double x, double y, void* u) { importer_of(u).LineTo(x, y); };
    file.callbacks.onCurveTo = [](double x1, double y1, double x2, double y2, double x3, double y3,
                                  void* u) { importer_of(u).CurveTo(x1, y1, x2, y2, x3, y3); };
    file.callbacks.onCircle = [](double r, double x, double y, void* u) {
        importer_of(u).AddCircle(r, x, y);
    };

    // The group is the importer's until it is handed over whole: a refused file gives nothing.
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    currentGroup = group.get();
    currentObject = nullptr;
    builder_ = std::make_unique<tarnix::formats::detail::ShapeBuilder>(*group);
    const bool read = file.Read(data, size);
    builder_->EndPath();
    const std::size_t shapes = builder_->DropEmptyShapes();
    builder_.reset();
    currentGroup = nullptr;
    currentObject = nullptr;
    if (!read) {
        failure_ = file.failure;
        return nullptr;
    }
    if (too_many_) {
        failure_ = "The file holds more than 4,000,000 points.";
        return nullptr;
    }
    if (out_of_range_) {
        failure_ = "A point of the file lies outside the range a cut file can hold.";
        return nullptr;
    }
    if (shapes == 0) {
        failure_ = "The file holds no outline.";
        return nullptr;
    }
    // The file's y already grows downwards: the outlines stay where the file put them, only
    // their bounds are settled.
    group->TransformPaths(CQB_Matrix3x3(), 0);
    group->UpdateBoundsDeep(true);
    const std::wstring file_name = path.GetFileName();
    group->name.Set(file_name.c_str());
    group->library.Set(file_name.c_str());
    group->file_path = path;
    SetSourcePath(path);
    createdGroups.push_back(group.get());
    return group;
}

bool CQB_VemoObjectImporterFcm::in_range(double x, double y) {
    if (!(std::fabs(x) <= kMaxCoordinate) || !(std::fabs(y) <= kMaxCoordinate)) {
        out_of_range_ = true;
        return false;
    }
    return true;
}

bool CQB_VemoObjectImporterFcm::take_points(std::size_t count) {
    if (too_many_ || count > kMaxPoints - points_) {
        too_many_ = true;
        return false;
    }
    points_ += count;
    return true;
}

void CQB_VemoObjectImporterFcm::BeginPiece() {
    if (builder_ != nullptr) {
        builder_->BeginShape();
        currentObject = builder_->Current();
    }
}

void CQB_VemoObjectImporterFcm::BeginPath() {
    BeginPiece();
}

void CQB_VemoObjectImporterFcm::EndPath() {
    if (builder_ != nullptr) {
        builder_->EndPath();
    }
}

void CQB_VemoObjectImporterFcm::MoveTo(double x, double y) {
    if (builder_ != nullptr && in_range(x, y) && take_points(1)) {
        const double s = GetUnitScale();
        builder_->MoveTo(x * s, y * s);
        currentObject = builder_->Current();
    }
}

void CQB_VemoObjectImporterFcm::LineTo(double x, double y) {
    if (builder_ != nullptr && in_range(x, y) && take_points(1)) {
        const double s = GetUnitScale();
        builder_->LineTo(x * s, y * s);
        currentObject = builder_->Current();
    }
}

void CQB_VemoObjectImporterFcm::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                        double y3) {
    if (builder_ != nullptr && in_range(x1, y1) && in_range(x2, y2) && in_range(x3, y3) &&
        take_points(3)) {
        const double s = GetUnitScale();
        builder_->CurveTo(x1 * s, y1 * s, x2 * s, y2 * s, x3 * s, y3 * s);
    }
}

void CQB_VemoObjectImporterFcm::AddCircle(double radius, double x, double y) {
    if (builder_ != nullptr && in_range(x, y) && in_range(radius, 0) && take_points(13)) {
        const double s = GetUnitScale();
        builder_->AddCircle(radius * s, x * s, y * s);
        currentObject = builder_->Current();
    }
}

CQB_VemoPathList* CQB_VemoObjectImporterFcm::GetPathList() {
    return builder_ != nullptr ? builder_->GetPathList() : nullptr;
}

bool CQB_VemoObjectImporterFcm::AddImage(const ImportedPixels& pixels, const double rect[4]) {
    if (builder_ == nullptr || !builder_->AddImage(pixels, rect)) {
        return false;
    }
    currentObject = builder_->Current();
    return true;
}

bool CQB_VemoObjectImporterFcm::SetImageFill(const ImportedPixels& pixels) {
    return builder_ != nullptr && builder_->SetImageFill(pixels);
}
