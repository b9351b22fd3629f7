// Stitch files into outlines.
#include "formats/foreign/embroidery/embroidery_importer.h"

#include <cwctype>

#include "document/objects/containers.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/embroidery/pes_file.h"
#include "formats/foreign/embroidery/stitch_model.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kStitchStrokeWidth = 0.8;
constexpr double kStitchStrokeMiter = 0.1;

CQB_StitchCallbacks callbacks_for(CQB_VemoObjectImporterEmbroidery& importer) {
    CQB_StitchCallbacks cb;
    cb.user = &importer;
    cb.BeginShape = [](void* user) {
        static_cast<CQB_VemoObjectImporterEmbroidery*>(user)->BeginShape();
    };
    cb.EndShape = [](void* user) {
        static_cast<CQB_VemoObjectImporterEmbroidery*>(user)->EndShape();
    };
    cb.SetColor = [](std::uint32_t colour, void* user) {
        static_cast<CQB_VemoObjectImporterEmbroidery*>(user)->SetColor(colour);
    };
    cb.MoveTo = [](double x, double y, void* user) {
        static_cast<CQB_VemoObjectImporterEmbroidery*>(user)->MoveTo(x, y);
    };
    cb.LineTo = [](double x, double y, void* user) {
        static_cast<CQB_VemoObjectImporterEmbroidery*>(user)->LineTo(x, y);
    };
    cb.CurveTo = [](double x1, double y1, double x2, double y2, double x3, double y3, void* user) {
        static_cast<CQB_VemoObjectImporterEmbroidery*>(user)->CurveTo(x1, y1, x2, y2, x3, y3);
    };
    return cb;
}

bool is_empty_shape(const CQB_VemoObjectShape* shape) {
    return shape != nullptr && shape->path_list.subPaths.empty() &&
           shape->path_list.openSubPath == nullptr;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterEmbroidery::ImportFile(
    const CQB_FilePath& path, std::uint32_t) {
    failure_.clear();
    std::string bytes;
    if (!tarnix::formats::read_import_file(path, tarnix::formats::embroidery::kMaxStitchFileBytes,
                                           bytes, failure_)) {
        return nullptr;
    }
    return ImportBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterEmbroidery::ImportBytes(
    const std::uint8_t* data, std::size_t size, const CQB_FilePath& path) {
    status_ = 0;
    failure_.clear();
    point_count_ = 0;
    needle_x_ = needle_y_ = 0;
    current_shape_ = nullptr;
    file_name_.Set(path.GetFileName(CQB_FilePath::kNoExtension).c_str());
    SetUnitScale(kInternalUnitsPerInch / 25.4);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name.Set(path.GetFileName().c_str());
    layers_made_.push_back(layer.get());
    current_layer_ = layer.get();
    const bool read = RunReader(data, size, callbacks_for(*this), &failure_);
    current_layer_ = nullptr;
    if (!read) {
        current_shape_ = nullptr;
        return nullptr;
    }
    return finish_layer(std::move(layer), path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterEmbroidery::finish_layer(
    std::unique_ptr<CQB_VemoObjectGroupFolder> layer, const CQB_FilePath& path) {
    // A last block of one stitch leaves a shape without a path, as the earlier ones would.
    if (is_empty_shape(current_shape_)) {
        layer->RemoveChild(current_shape_, true, nullptr);
    }
    current_shape_ = nullptr;
    if (layer->children.empty()) {
        failure_ = "no stitches";
        return nullptr;
    }
    layer->RefreshGeometry(0);
    if (FlipsDesign()) {
        layer->StretchBy(1.0, -1.0, kTransformKeep);
        layer->UpdateBounds();
    }
    layer->file_path = path;
    SetSourcePath(path);
    return layer;
}

void CQB_VemoObjectImporterEmbroidery::BeginShape() {
    if (is_empty_shape(current_shape_)) {
        current_layer_->RemoveChild(current_shape_, true, nullptr);
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    current_shape_ = shape.get();
    current_layer_->AdoptChild(std::move(shape));
    point_count_ = 0;
}

void CQB_VemoObjectImporterEmbroidery::SetColor(std::uint32_t colour) {
    if (current_shape_ != nullptr) {
        current_shape_->SetStrokeColor(CQB_Color::FromColorRef(colour));
    }
}

void CQB_VemoObjectImporterEmbroidery::MoveTo(double x, double y) {
    point_count_ = 0;
    needle_x_ = x;
    needle_y_ = y;
}

void CQB_VemoObjectImporterEmbroidery::LineTo(double x, double y) {
    if (current_shape_ == nullptr) {
        return;
    }
    CQB_VemoPathList& paths = current_shape_->path_list;
    if (point_count_ <= 0) {
        close_open_sub_path();
        paths.MoveTo(needle_x_ * kInternalUnitsPerInch, needle_y_ * kInternalUnitsPerInch, 0);
        ++point_count_;
    }
    paths.LineTo(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
    needle_x_ = x;
    needle_y_ = y;
    ++point_count_;
}

void CQB_VemoObjectImporterEmbroidery::close_open_sub_path() {
    if (current_shape_ == nullptr || current_shape_->path_list.openSubPath == nullptr) {
        return;
    }
    current_shape_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    current_shape_->UpdateBoundsFromPaths();
}

void CQB_VemoObjectImporterEmbroidery::EndShape() {
    if (current_shape_ == nullptr) {
        return;
    }
    close_open_sub_path();
    current_shape_->SetStrokeWidth(kStitchStrokeWidth);
    current_shape_->SetStrokeMiter(kStitchStrokeMiter);
}

bool CQB_VemoObjectImporterPes::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    CQB_FileBrotherPes reader(callbacks);
    if (!reader.ReadBytes(data, size)) {
        *why = reader.Reason();
        return false;
    }
    return true;
}

namespace {

// Runs one of the machine formats' readers over the bytes.
bool run_machine_reader(bool (CQB_FileEmbroidery::*read)(const std::uint8_t*, std::size_t),
                        const std::uint8_t* data, std::size_t size,
                        const CQB_StitchCallbacks& callbacks, std::string* why) {
    CQB_FileEmbroidery reader(callbacks);
    if (!(reader.*read)(data, size)) {
        *why = reader.Reason();
        return false;
    }
    return true;
}

}  // namespace

bool CQB_VemoObjectImporterDst::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadDstBytes, data, size, callbacks, why);
}

bool CQB_VemoObjectImporterExp::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadExpBytes, data, size, callbacks, why);
}

bool CQB_VemoObjectImporterXxx::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadXxxBytes, data, size, callbacks, why);
}

bool CQB_VemoObjectImporterJef::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadJefBytes, data, size, callbacks, why);
}

bool CQB_VemoObjectImporterSew::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadSewBytes, data, size, callbacks, why);
}

bool CQB_VemoObjectImporterHus::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadHusBytes, data, size, callbacks, why);
}

bool CQB_VemoObjectImporterVip::RunReader(const std::uint8_t* data, std::size_t size,
                                          const CQB_StitchCallbacks& callbacks, std::string* why) {
    return run_machine_reader(&CQB_FileEmbroidery::ReadVipBytes, data, size, callbacks, why);
}

namespace tarnix::formats {

std::unique_ptr<CQB_VemoObjectImporter> make_embroidery_importer(const std::wstring& filter) {
    std::wstring lower;
    for (const wchar_t c : filter) {
        lower.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    }
    if (lower == L"*.pes" || lower == L"*.pec") {
        return std::make_unique<CQB_VemoObjectImporterPes>();
    }
    if (lower == L"*.jef")
        return std::make_unique<CQB_VemoObjectImporterJef>();
    if (lower == L"*.sew")
        return std::make_unique<CQB_VemoObjectImporterSew>();
    if (lower == L"*.dst")
        return std::make_unique<CQB_VemoObjectImporterDst>();
    if (lower == L"*.exp")
        return std::make_unique<CQB_VemoObjectImporterExp>();
    if (lower == L"*.xxx")
        return std::make_unique<CQB_VemoObjectImporterXxx>();
    if (lower == L"*.hus")
        return std::make_unique<CQB_VemoObjectImporterHus>();
    if (lower == L"*.vip")
        return std::make_unique<CQB_VemoObjectImporterVip>();
    return nullptr;
}

}  // namespace tarnix::formats
