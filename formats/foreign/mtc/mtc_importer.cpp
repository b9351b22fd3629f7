// The MTC reader walks the whole file, page after page, and reports the shapes of the chosen
// page to the importer; everything else is read past.
#include "formats/foreign/mtc/mtc_importer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/draw/image.h"
#include "core/files/program_folders.h"
#include "core/streams/bit_reader.h"
#include "core/text/color.h"
#include "document/fills/detail/stored_picture.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/sys/code_page.h"

namespace {

using Importer = CQB_VemoObjectImporterMtc;

constexpr int kMaxDashes = 49;

// The name of an embedded file, kept only when it names a file and nothing else: a stored
// name must not reach outside the folder it is written to.
bool safe_file_name(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..") {
        return false;
    }
    return name.find_first_of(L"/\\:") == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos;
}

class MtcReader {
public:
    MtcReader(std::vector<std::uint8_t>& bytes, Importer* sink, int chosen_page,
              const CQB_FilePath& folder)
        : sink_(sink), chosen_page_(chosen_page), folder_(folder) {
        in_.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                       CQB_BitReader::kBorrowed);
    }

    // The page count from the header; the reader then stands at the first page.
    int ReadHeader();
    void ReadPages(int pages);

private:
    bool chosen() const { return sink_ != nullptr && page_ == chosen_page_; }
    // Past the end every read gives 0, so a count read there asks for nothing more.
    bool exhausted() const { return in_.IsOverrun() || in_.Remaining() == 0; }
    bool over_budget() const {
        return nodes_ > Importer::kMaxNodes || shapes_ > Importer::kMaxShapes;
    }
    void skip(std::uint32_t n) {
        if (!in_.SeekRelative(std::min<std::int64_t>(n, in_.Remaining()))) {
            in_.Seek(in_.GetSize());
        }
    }
    void skip_u32(int n) { skip(4u * static_cast<std::uint32_t>(n)); }
    double f32() { return static_cast<double>(in_.ReadFloat()); }
    // A byte count read from the file, cut to the bytes that follow it.
    std::uint32_t counted() {
        const std::uint32_t count = in_.ReadUInt32();
        return std::min(count, in_.Remaining());
    }
    std::wstring units(std::uint32_t count);
    std::wstring wtext();
    std::wstring wtext255();
    void name32() { skip(64); }
    void embedded_files();
    void shape_record_v1();
    void shape_record_v2();
    void layer_record();
    void object_record();
    void texture(double a, double b);

    CQB_BitReaderLittleEndian in_;
    Importer* sink_;
    int chosen_page_;
    const CQB_FilePath& folder_;
    int page_ = 0;
    int version_ = 0;
    int texture_counter_ = 1;
    std::size_t nodes_ = 0;
    std::size_t shapes_ = 0;
};

std::wstring MtcReader::units(std::uint32_t count) {
    std::wstring text;
    for (std::uint32_t i = 0; i < count && !exhausted(); ++i) {
        text.push_back(static_cast<wchar_t>(in_.ReadUInt16()));
    }
    return text;
}

std::wstring MtcReader::wtext() {
    skip(3);
    return units(in_.ReadByte());
}

std::wstring MtcReader::wtext255() {
    skip(3);
    std::uint32_t count = in_.ReadByte();
    if (count == 255) {
        count = in_.ReadUInt16();
    }
    return units(count);
}

void MtcReader::embedded_files() {
    const std::uint32_t files = in_.ReadUInt32();
    for (std::uint32_t i = 0; i < files && !exhausted(); ++i) {
        const std::wstring name = wtext();
        const std::uint32_t size = counted();
        const std::uint8_t* bytes = in_.Data() + in_.GetPosition();
        skip(size);
        if (!safe_file_name(name) || folder_.IsEmpty()) {
            continue;
        }
        // The folder is this import's own and new: a name met twice keeps its first file.
        const std::string target = tarnix::platform::wide_to_utf8(folder_.GetPath() + L"/" + name);
        const int fd =
            ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            continue;
        }
        bool written = true;
        for (std::uint32_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, bytes + done, size - done);
            if (n <= 0) {
                written = false;
                break;
            }
            done += static_cast<std::uint32_t>(n);
        }
        ::close(fd);
        if (!written) {
            ::unlink(target.c_str());
        }
    }
}

int MtcReader::ReadHeader() {
    if (in_.ReadByte() != 'M' || in_.ReadByte() != 'T' || in_.ReadByte() != 'C') {
        return 0;
    }
    version_ = in_.ReadByte();
    int pages = 1;
    switch (version_) {
        case 0:
        case 1:
        case 2:
            skip_u32(8), wtext255(), skip_u32(7), name32();
            break;
        case 3:
            skip_u32(10), wtext255(), skip_u32(7), name32(), skip_u32(2);
            break;
        case 4:
            skip(44), wtext255(), skip_u32(7), name32(), skip_u32(2);
            pages = static_cast<int>(std::min<std::uint32_t>(in_.ReadUInt32(), 1000));
            break;
        case 5:
            skip(144), name32(), skip_u32(2);
            pages = static_cast<int>(std::min<std::uint32_t>(in_.ReadUInt32(), 1000));
            break;
        case 6:
            skip(112), skip_u32(1), wtext255(), skip_u32(7), name32(), skip_u32(1);
            embedded_files();
            skip_u32(2);
            pages = static_cast<int>(std::min<std::uint32_t>(in_.ReadUInt32(), 1000));
            break;
        default:
            skip(15);
            units(in_.ReadByte());
            skip(16 * 4), skip_u32(17), wtext255(), skip_u32(7), name32(), skip_u32(1);
            embedded_files();
            skip_u32(2);
            pages = static_cast<int>(std::min<std::uint32_t>(in_.ReadUInt32(), 1000));
            break;
    }
    return pages > Importer::kMaxPages ? 0 : pages;
}

void MtcReader::ReadPages(int pages) {
    for (page_ = 0; page_ < pages && !exhausted() && !over_budget(); ++page_) {
        if (page_ > chosen_page_ && sink_ != nullptr) {
            break;  // nothing after the chosen page is reported
        }
        if (version_ == 0 || version_ >= 4) {
            skip_u32(1), wtext(), skip_u32(1);
        }
        const std::uint32_t records = in_.ReadUInt32();
        for (std::uint32_t i = 0; i < records && !exhausted() && !over_budget(); ++i) {
            if (version_ == 1) {
                shape_record_v1();
            } else if (version_ == 2) {
                shape_record_v2();
            } else {
                layer_record();
            }
        }
    }
}

void MtcReader::shape_record_v1() {
    skip(2);
    const double x = f32(), y = f32(), w = f32(), h = f32();
    skip(40);
    const std::uint32_t n = in_.ReadUInt32();
    const bool layer = n > 1 && chosen();
    if (layer) {
        sink_->BeginLayer(nullptr, 0);
    }
    for (std::uint32_t i = 0; i < n && !exhausted() && !over_budget(); ++i) {
        object_record();
    }
    if (chosen()) {
        sink_->SetShapePosition(x, y);
        sink_->SetShapeSize(w, h);
    }
    if (layer) {
        sink_->EndLayer();
    }
}

void MtcReader::shape_record_v2() {
    skip(2);
    const double x = f32(), y = f32(), w = f32(), h = f32();
    skip(8 * 4);
    const double angle = f32();
    skip(4), skip_u32(1);
    object_record();
    if (chosen()) {
        sink_->RotateShape(angle);
        sink_->SetShapePosition(x, y);
        sink_->SetShapeSize(w, h);
    }
}

void MtcReader::layer_record() {
    const std::uint32_t shown = in_.ReadUInt32();
    skip_u32(1);
    const std::wstring name = wtext();
    skip_u32(1);
    const std::uint32_t n = in_.ReadUInt32();
    const bool layer = n > 0 && name != L"Default Layer" && chosen();
    if (layer) {
        sink_->BeginLayer(&name, shown == 0 ? 1 : 0);
    }
    for (std::uint32_t i = 0; i < n && !exhausted() && !over_budget(); ++i) {
        object_record();
    }
    if (layer) {
        sink_->EndLayer();
    }
}

void MtcReader::object_record() {
    std::wstring name;
    std::uint32_t color = 0;
    if (version_ == 1) {
        color = in_.ReadUInt32(), skip_u32(2);
    } else if (version_ == 2) {
        color = in_.ReadUInt32(), skip_u32(3);
    } else if (version_ >= 3) {
        name = wtext(), skip_u32(3), color = in_.ReadUInt32(), skip_u32(1);
    }
    const std::uint32_t k = counted();
    std::vector<std::uint8_t> kinds(in_.Data() + in_.GetPosition(),
                                    in_.Data() + in_.GetPosition() + k);
    skip(k);
    const bool report = chosen();
    if (report) {
        ++shapes_;
        sink_->BeginShape(version_ >= 3 ? &name : nullptr);
        sink_->SetSolidFill(0, color);
    }
    // Stops at the end of the kind list, whatever the remaining count says.
    bool closed = false;
    std::size_t remaining = k;
    for (std::size_t i = 0; i < kinds.size() && remaining > 0 && !exhausted(); ++i) {
        closed = false;
        switch (kinds[i]) {
            case 0:
            case 1: {
                const double x = f32(), y = f32();
                if (report) {
                    kinds[i] == 0 ? sink_->MoveTo(x, y) : sink_->LineTo(x, y);
                }
                remaining -= 1;
                ++nodes_;
                break;
            }
            case 3: {
                double c[6];
                for (double& v : c) {
                    v = f32();
                }
                if (report) {
                    sink_->CurveTo(c[0], c[1], c[2], c[3], c[4], c[5]);
                }
                const bool ends = i + 2 < kinds.size() && (kinds[i + 2] & 0x80) != 0;
                i += 2;
                remaining = remaining >= 3 ? remaining - 3 : 0;
                nodes_ += 3;
                if (ends) {
                    closed = true;
                    if (report) {
                        sink_->EndShape(true);
                    }
                }
                break;
            }
            case 129: {
                const double x = f32(), y = f32();
                if (report) {
                    sink_->LineTo(x, y);
                    sink_->EndShape(true);
                }
                closed = true;
                remaining -= 1;
                ++nodes_;
                break;
            }
            default:
                break;
        }
    }
    if (report && !closed) {
        sink_->EndShape(false);
    }
    if (version_ >= 4) {
        const double a = f32(), b = f32();
        skip_u32(1);
        const std::wstring texture_name = wtext();
        if (texture_name.empty()) {
            skip_u32(4);
        } else {
            texture(a, b);
        }
    }
    if (version_ >= 6) {
        skip_u32(5);
        const std::uint32_t m = in_.ReadUInt32();
        if (m >= 1 && m <= kMaxDashes) {
            double lengths[kMaxDashes];
            for (std::uint32_t i = 0; i < m; ++i) {
                lengths[i] = f32();
            }
            if (report) {
                sink_->SetDash(lengths, static_cast<int>(m));
            }
        }
    }
}

void MtcReader::texture(double a, double b) {
    skip_u32(1);
    const double c = f32(), d = f32();
    const std::uint32_t size = counted();
    const std::uint8_t* png = in_.Data() + in_.GetPosition();
    skip(size);
    if (size == 0) {
        return;
    }
    ++texture_counter_;
    if (!chosen()) {
        return;
    }
    CQB_MtcTexture record;
    record.png = png;
    record.size = size;
    record.a = a, record.b = b, record.cb = c * b, record.db = d * b;
    sink_->SetTextureFill(record);
}

// The whole file, or false when it cannot be read or is larger than the importer takes.
bool load_file(const CQB_FilePath& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path.GetPathUtf8(), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > Importer::kMaxFileBytes) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    return !in.bad() && in.gcount() == size;
}

CQB_FilePath default_folder() {
    CQB_FilePath folder;
    folder.SetToTempFolder();
    return folder;
}

}  // namespace

CQB_VemoObjectImporterMtc::CQB_VemoObjectImporterMtc() : file_folder_(default_folder()) {
    SetUnitScale(kInternalUnitsPerInch);
}

CQB_VemoObjectImporterMtc::~CQB_VemoObjectImporterMtc() {
    if (keep_run_folders_) {
        return;
    }
    for (const std::string& folder : run_folders_) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
}

CQB_FilePath CQB_VemoObjectImporterMtc::make_run_folder() {
    std::wstring made;
    if (file_folder_.IsEmpty() || file_folder_.IsSamePath(default_folder())) {
        made = MakePrivateRunFolder(L"mtc-");
    } else {
        std::vector<char> name;
        const std::string text =
            tarnix::platform::wide_to_utf8(file_folder_.GetPath()) + "/mtc-XXXXXX";
        name.assign(text.begin(), text.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) != nullptr) {
            made = tarnix::platform::utf8_to_wide(name.data());
        }
    }
    if (made.empty()) {
        return CQB_FilePath();
    }
    run_folders_.push_back(tarnix::platform::wide_to_utf8(made));
    return CQB_FilePath(made);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterMtc::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t flags) {
    return ImportPage(path, 0, flags);
}

int CQB_VemoObjectImporterMtc::GetPageCount(const CQB_FilePath& path) {
    std::vector<std::uint8_t> bytes;
    if (!load_file(path, bytes)) {
        return 0;
    }
    // Counting only: no folder, so nothing is extracted.
    const CQB_FilePath none;
    MtcReader reader(bytes, nullptr, 0, none);
    return reader.ReadHeader();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterMtc::ImportPage(const CQB_FilePath& path,
                                                                      int page, std::uint32_t) {
    error_code_ = 0;
    std::vector<std::uint8_t> bytes;
    if (!load_file(path, bytes)) {
        error_code_ = 2;
        return nullptr;
    }
    image_counter_ = 0;
    stem_ = path.GetFileName(CQB_FilePath::kNoExtension);
    SetUnitScale(kInternalUnitsPerInch);
    run_styles_.clear();
    dashes_.clear();
    auto root = std::make_unique<CQB_VemoObjectGroup>();
    groups_.assign(1, root.get());
    group_ = root.get();
    shape_ = nullptr;
    // Each import extracts into a new folder of its own, so no file planted or left under an
    // embedded file's name is ever taken for it.
    run_folder_ = make_run_folder();
    {
        MtcReader reader(bytes, this, page, run_folder_);
        reader.ReadPages(reader.ReadHeader());
    }
    if (!run_folder_.IsEmpty()) {
        std::error_code error;
        const std::string folder = tarnix::platform::wide_to_utf8(run_folder_.GetPath());
        if (std::filesystem::is_empty(folder, error) && !error) {
            std::filesystem::remove(folder, error);
            run_folders_.pop_back();
            run_folder_ = CQB_FilePath();
        }
    }
    groups_.clear();
    group_ = nullptr;
    shape_ = nullptr;
    // File coordinates already run downwards from the top-left corner of the page, so the
    // drawing stays where the file put it.
    root->UpdateBoundsDeep(true);
    root->name.Set(stem_.c_str());
    root->library.Set(stem_.c_str());
    root->file_path = path;
    SetSourcePath(path);
    tarnix::formats::apply_import_dashes(run_styles_, dashes_, register_later_);
    return root;
}

void CQB_VemoObjectImporterMtc::RegisterLineStyles() {
    tarnix::formats::register_line_styles(run_styles_, dashes_);
}

void CQB_VemoObjectImporterMtc::BeginLayer(const std::wstring* name, std::uint32_t flags) {
    if (group_ == nullptr || static_cast<int>(groups_.size()) >= kMaxLayerDepth) {
        return;
    }
    auto layer = std::make_unique<CQB_VemoObjectGroup>();
    if (name != nullptr) {
        layer->name.Set(name->c_str());
    }
    if (flags & 1) {
        layer->SetVisible(false);
    }
    if (flags & 2) {
        layer->SetLocked(true);
    }
    CQB_VemoObject* raw = layer.get();
    if (group_->AdoptChild(std::move(layer), 0)) {
        group_ = raw;
        groups_.push_back(raw);
    }
}

void CQB_VemoObjectImporterMtc::EndLayer() {
    // The root stays current: there is nothing above it to return to.
    if (groups_.size() > 1) {
        groups_.pop_back();
        group_ = groups_.back();
    }
}

void CQB_VemoObjectImporterMtc::BeginShape(const std::wstring* name) {
    if (group_ == nullptr) {
        return;
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    if (name != nullptr) {
        shape->name.Set(name->c_str());
    }
    CQB_VemoObjectShape* raw = shape.get();
    if (group_->AdoptChild(std::move(shape), 0)) {
        shape_ = raw;
    }
}

void CQB_VemoObjectImporterMtc::EndShape(bool closed) {
    if (shape_ == nullptr || shape_->path_list.openSubPath == nullptr) {
        return;
    }
    shape_->path_list.FinishOpenSubPath(closed ? CQB_VemoPathList::kFinishClose : 0);
    shape_->RefreshGeometry(0);
}

void CQB_VemoObjectImporterMtc::SetShapePosition(double x, double y) {
    if (shape_ != nullptr) {
        shape_->SetPosition(x, y);
    }
}

void CQB_VemoObjectImporterMtc::SetShapeSize(double w, double h) {
    if (shape_ != nullptr) {
        shape_->SetSize(w, h);
    }
}

void CQB_VemoObjectImporterMtc::RotateShape(double angle) {
    if (shape_ != nullptr) {
        shape_->Rotate(angle);
    }
}

void CQB_VemoObjectImporterMtc::MoveTo(double x, double y) {
    if (shape_ != nullptr) {
        const double k = GetUnitScale();
        shape_->path_list.MoveTo(x * k, y * k, 0);
    }
}

void CQB_VemoObjectImporterMtc::LineTo(double x, double y) {
    if (shape_ != nullptr) {
        const double k = GetUnitScale();
        shape_->path_list.LineTo(x * k, y * k);
    }
}

void CQB_VemoObjectImporterMtc::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                        double y3) {
    CQB_VemoSubPath* open = shape_ != nullptr ? shape_->path_list.openSubPath : nullptr;
    if (open != nullptr && !open->nodes.empty()) {
        const double k = GetUnitScale();
        open->CurveTo(x1 * k, y1 * k, x2 * k, y2 * k, x3 * k, y3 * k);
    }
}

void CQB_VemoObjectImporterMtc::SetSolidFill(std::uint32_t, std::uint32_t color) {
    if (shape_ == nullptr) {
        return;
    }
    // The file stores 0x00BBGGRR, the packing FromColorRef takes.
    shape_->SetFillColor(CQB_Color::FromColorRef(color & 0xFFFFFFu));
    shape_->SetFillType(kFillColor);
}

void CQB_VemoObjectImporterMtc::SetDash(const double* lengths, int count) {
    if (shape_ == nullptr || count <= 0) {
        return;
    }
    // A style holds kMaxCount lengths; longer lists keep their first ones.
    double scaled[CQB_VemoLineStyle::kMaxCount];
    const int used = std::min(count, CQB_VemoLineStyle::kMaxCount);
    for (int i = 0; i < used; ++i) {
        scaled[i] = lengths[i] * GetUnitScale();
    }
    CQB_VemoLineStyle style;
    if (!DashStyleFromLengths(scaled, static_cast<std::size_t>(used), 1.0, style)) {
        return;
    }
    style.custom = 1;
    dashes_.emplace_back(shape_, tarnix::formats::keep_run_style(run_styles_, style));
}

void CQB_VemoObjectImporterMtc::SetTextureFill(const CQB_MtcTexture& texture) {
    if (shape_ == nullptr) {
        return;
    }
    // The texture goes to the pattern from memory: no file of it is written beside the
    // import.
    CQB_Image picture;
    if (texture.png == nullptr || !DecodePngToImage(picture, texture.png, texture.size)) {
        return;
    }
    CQB_VemoPatternFill fill;
    if (!fill.SavePng(texture.png, texture.size, true)) {
        return;
    }
    tarnix::document::detail::take_picture_size(fill, picture);
    fill.FitImage(picture);
    // The local record's own reference, which its destructor gives back once the shape holds
    // its copy's.
    fill.AddStoreRef();
    fill.rotate = texture.a;
    fill.tile_width = fill.pixel_width / std::max(1, fill.dpi_x) * texture.b;
    fill.tile_height = fill.pixel_height / std::max(1, fill.dpi_y) * texture.b;
    fill.pan_x = texture.cb;
    fill.pan_y = texture.db;
    ++fill.serial;
    ++image_counter_;
    if (shape_->SetPatternObject(&fill)) {
        shape_->SetFillType(kFillPattern);
    }
}
