// Publish items: loading by extension, previews, validation, output names, instructions, variant
// groups and the library file each item becomes.
#include "formats/publish/publish_item.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/files/program_folders.h"
#include "core/text/color.h"
#include "core/files/zip_archive.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/page/preview_snap.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "formats/design/design_file.h"
#include "formats/foreign/mtc/mtc_importer.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "formats/publish/publish_package.h"
#include "formats/svg/svg_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/sys/atomic_file.h"

namespace tarnix::formats {

namespace {

std::size_t utf8_bytes(wchar_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

std::filesystem::path fs_path(const CQB_FilePath& path) {
    return std::filesystem::path(path.GetPathUtf8());
}

}  // namespace

std::wstring SafeFileName(std::wstring_view title) {
    std::wstring out;
    std::size_t bytes = 0;
    for (const wchar_t c : title) {
        const auto u = static_cast<std::uint32_t>(c);
        // Surrogates and values past Unicode have no UTF-8 form a file system takes.
        const bool bad = c == L'/' || c == L'\\' || u < 0x20 || u == 0x7F ||
                         (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF;
        const wchar_t kept = bad ? L'_' : c;
        const std::size_t size = utf8_bytes(kept);
        if (bytes + size > kMaxNameBytes) {
            break;
        }
        out.push_back(kept);
        bytes += size;
    }
    if (out.empty() || out == L"." || out == L"..") {
        return L"_";
    }
    if (out.front() == L'.') {
        out.front() = L'_';
    }
    return out;
}

bool PathLiesInside(const CQB_FilePath& folder, const CQB_FilePath& path) {
    if (folder.IsEmpty() || path.IsEmpty()) {
        return false;
    }
    // Links are followed as far as they exist: a link named like the output that points
    // elsewhere would have the write land there.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(
        std::filesystem::absolute(fs_path(folder), error).lexically_normal(), error);
    if (error) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(
        std::filesystem::absolute(fs_path(path), error).lexically_normal(), error);
    if (error) {
        return false;
    }
    const std::filesystem::path relative = target.lexically_relative(base);
    if (relative.empty() || relative == ".") {
        return false;
    }
    return *relative.begin() != "..";
}

}  // namespace tarnix::formats

namespace {

using tarnix::formats::PathLiesInside;
using tarnix::formats::SafeFileName;

constexpr int kPreview = CQB_VemoPublishItem::kPreviewSize;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

std::wstring lower_extension(const CQB_FilePath& path) {
    std::wstring extension = path.GetExtension();
    for (wchar_t& c : extension) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return extension;
}

std::wstring file_title(const CQB_FilePath& path) {
    return path.GetFileName(CQB_FilePath::kNoExtension);
}

bool write_png(const CQB_Image& image, const CQB_FilePath& path) {
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(image, length, 6);
    return png != nullptr &&
           tarnix::platform::replace_file_atomically(path.GetPathUtf8(), png.get(), length);
}

// The surface's pixels as a PNG file.
bool write_surface(CQB_DrawContext& ctx, const CQB_FilePath& path) {
    std::unique_ptr<CQB_Image> image = ctx.ToImage();
    return image != nullptr && image->pixels != nullptr && write_png(*image, path);
}

bool white_surface(CQB_DrawContext& ctx) {
    if (!ctx.CreateSurface(kPreview, kPreview, 1)) {
        return false;
    }
    ctx.Clear(kWhite);
    return true;
}

// A white 24-bit picture of the preview size.
bool white_picture(CQB_Image& picture) {
    const std::uint32_t size = kPreview * kPreview * 3;
    picture.FreePixels();
    picture.pixels = std::make_unique<std::uint8_t[]>(size);
    std::fill_n(picture.pixels.get(), size, std::uint8_t{255});
    picture.width = kPreview;
    picture.height = kPreview;
    picture.bits_per_pixel = 24;
    picture.byte_size = size;
    return true;
}

// `source` resampled to fit inside the square cell at (x, y), centred, blended over the canvas.
void place_fitted(CQB_Image& canvas, const CQB_Image& source, int x, int y, int cell) {
    if (source.width == 0 || source.height == 0 || source.pixels == nullptr || cell <= 0) {
        return;
    }
    const double scale =
        std::min(double(cell) / source.width, double(cell) / source.height);
    const int w = std::max(1, int(source.width * scale));
    const int h = std::max(1, int(source.height * scale));
    const win::RECT rect{x + (cell - w) / 2, y + (cell - h) / 2, x + (cell - w) / 2 + w,
                         y + (cell - h) / 2 + h};
    canvas.BlendFrom(source, rect, 1.0);
}

bool load_picture(const CQB_MediaImporterRegistry* importers, const CQB_FilePath& path,
                  CQB_Image& picture) {
    if (importers == nullptr) {
        return false;
    }
    std::unique_ptr<CQB_MediaImporter> importer = importers->LoadFile(path);
    return importer != nullptr && importer->Load(path) &&
           importer->CopyToImage(0, picture, nullptr, 24);
}

bool read_png(const CQB_FilePath& path, CQB_Image& picture) {
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size);
    return bytes != nullptr && DecodePngToImage(picture, bytes.get(), size);
}

std::wstring html_escaped(const wchar_t* text) {
    std::wstring out;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        switch (*p) {
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            case L'&': out += L"&amp;"; break;
            case L'"': out += L"&quot;"; break;
            case L'\'': out += L"&#39;"; break;
            default: out.push_back(*p);
        }
    }
    return out;
}

// The library file holds one object group; an import of one shape is wrapped in one.
std::unique_ptr<CQB_VemoObject> as_group(std::unique_ptr<CQB_VemoObject> object) {
    if (object == nullptr || object->GetKind() == kKindGroup) {
        return object;
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->name.Assign(object->name);
    if (object->GetKind() == kKindLayer) {
        // An importer's layer gives its objects; the library has no use for the layer itself.
        while (!object->children.empty()) {
            std::unique_ptr<CQB_VemoObject> child = object->TakeChild(object->children.front().get());
            if (child == nullptr) {
                break;
            }
            group->AdoptChild(std::move(child));
        }
    } else {
        group->AdoptChild(std::move(object));
    }
    group->UpdateBoundsFromChildren();
    return group;
}

std::string utf8_of(const std::wstring& text) {
    return CQB_WString(text.c_str()).ToUtf8StdString();
}

}  // namespace

CQB_VemoPublishVariant::CQB_VemoPublishVariant() = default;
CQB_VemoPublishVariant::~CQB_VemoPublishVariant() = default;
CQB_VemoPublishVariantGroup::CQB_VemoPublishVariantGroup() = default;
CQB_VemoPublishVariantGroup::~CQB_VemoPublishVariantGroup() = default;

CQB_VemoPublishVariant* CQB_VemoPublishVariantGroup::AddVariant(const CQB_FilePath& path) {
    CQB_VemoObjectImporterSvg importer;
    std::unique_ptr<CQB_VemoObject> group = as_group(importer.ImportFile(path, 0));
    if (group == nullptr) {
        return nullptr;
    }
    group->UpdateBoundsFromChildren();
    auto variant = std::make_unique<CQB_VemoPublishVariant>();
    variant->path = path;
    variant->group = std::move(group);
    variant->loaded = true;
    variant->name.Set(file_title(path).c_str());
    variants.push_back(std::move(variant));
    return variants.back().get();
}

CQB_VemoPublishItem::CQB_VemoPublishItem(CQB_VemoPublishPackage* package,
                                         const CQB_MediaImporterRegistry* importers)
    : package_(package), importers_(importers) {
    Reset();
    const std::int32_t number = package_ != nullptr ? package_->TakePreviewNumber() : 1;
    preview_serial = number;
    const std::wstring name = L"pubpreview_" + std::to_wstring(number) + L".png";
    const CQB_FilePath& folder = working_folder();
    if (!folder.IsEmpty()) {
        preview_path.SetInFolder(folder, name.c_str());
    }
}

CQB_VemoPublishItem::~CQB_VemoPublishItem() {
    if (!own_folder_.IsEmpty()) {
        std::error_code error;
        std::filesystem::remove_all(own_folder_.GetPathUtf8(), error);
    }
}

const CQB_FilePath& CQB_VemoPublishItem::working_folder() {
    if (package_ != nullptr) {
        return package_->WorkingFolder();
    }
    if (own_folder_.IsEmpty() && EnsureProgramTempFolder()) {
        // A folder of the item's own, so that two runs never share a preview file.
        const std::wstring folder =
            MakePrivateRunFolder((ProgramTempSubfolderName() + L"/pubitem_").c_str());
        own_folder_.SetPath(folder);
    }
    return own_folder_;
}

const CQB_MediaImporterRegistry* CQB_VemoPublishItem::importers() const {
    if (importers_ != nullptr) {
        return importers_;
    }
    return package_ != nullptr ? package_->Importers() : nullptr;
}

void CQB_VemoPublishItem::Reset() {
    include = 1;
    sub_kind = kSubDesign;
    price = 0;
    price_extra = 0;
    price_value = 0;
    for (CQB_WString* text : {&title, &category, &keyword1, &keyword2, &keyword3, &keyword4,
                              &description, &extra_text}) {
        text->Set(L"");
    }
    std::erase_if(parts_, [](const auto& part) { return part->required == 0; });
    instructions_kind = 0;
    instructions_text.Set(L"");
    instruction_files.Clear();
    kind = kKindUnset;
    variant_groups_.clear();
}

bool CQB_VemoPublishItem::LoadFromFile(const CQB_FilePath& path) {
    const std::wstring extension = lower_extension(path);
    std::unique_ptr<CQB_VemoObject> group;
    std::int32_t new_kind = kKindUnset;
    std::int32_t new_sub_kind = sub_kind;
    if (extension == L"ttf") {
        auto font = std::make_unique<CQB_VemoFont>();
        if (!font->CreateFromFile(path)) {
            return false;
        }
        font_ = std::move(font);
        design_group_.reset();
        kind = kKindFont;
        sub_kind = kSubFont;
        source_path = path;
        title.Set(file_title(path).c_str());
        SetRequiredPart();
        return true;
    }
    if (extension == L"svg") {
        CQB_VemoObjectImporterSvg importer;
        group = importer.ImportFile(path, 0);
    } else if (extension == L"mtc") {
        CQB_VemoObjectImporterMtc importer;
        group = importer.ImportPage(path, 0, 0);
    } else if (extension == L"eps") {
        CQB_VemoObjectImporterPs importer;
        group = importer.ImportFile(path, 0);
    } else {
        CQB_Image picture;
        if (!load_picture(importers(), path, picture)) {
            return false;
        }
        new_kind = kKindImage;
        new_sub_kind = kSubPattern;
    }
    group = as_group(std::move(group));
    if (group != nullptr) {
        group->UpdateBoundsFromChildren();
        new_kind = kKindDesign;
        new_sub_kind = kSubDesign;
    } else if (new_kind != kKindImage) {
        return false;
    }
    const bool had_group = design_group_ != nullptr;
    design_group_ = std::move(group);
    font_.reset();
    source_path = path;
    kind = new_kind;
    sub_kind = new_sub_kind;
    if (!had_group) {
        title.Set(file_title(path).c_str());
    }
    SetRequiredPart();
    return true;
}

bool CQB_VemoPublishItem::SetRequiredPart() {
    if (preview_path.IsEmpty() || !RenderPreview(preview_path)) {
        return false;
    }
    CQB_Image check;
    if (!read_png(preview_path, check)) {
        return false;
    }
    auto part = std::make_unique<CQB_VemoPublishPart>();
    part->path = preview_path;
    part->file_name.Set(preview_path.GetFileName().c_str());
    part->name.Set(L"<Required>");
    part->required = 1;
    auto existing = std::find_if(parts_.begin(), parts_.end(),
                                 [](const auto& p) { return p->required != 0; });
    if (existing != parts_.end()) {
        *existing = std::move(part);
    } else {
        parts_.push_back(std::move(part));
    }
    return true;
}

bool CQB_VemoPublishItem::RenderPreview(const CQB_FilePath& path) {
    if (per_item == 0) {
        return render_collage(path);
    }
    switch (kind) {
        case kKindFont: return render_font(path);
        case kKindImage: return render_image(path);
        case kKindDesign: return render_design(path);
        default: return false;
    }
}

bool CQB_VemoPublishItem::render_design(const CQB_FilePath& path) {
    CQB_DrawContext ctx;
    if (design_group_ == nullptr || !white_surface(ctx)) {
        return false;
    }
    const int box[4] = {8, 8, kPreview - 8, kPreview - 8};
    tarnix::document::DrawObjectsFitted({design_group_.get()}, ctx, box);
    return write_surface(ctx, path);
}

bool CQB_VemoPublishItem::render_font(const CQB_FilePath& path) {
    CQB_DrawContext ctx;
    if (font_ == nullptr || !white_surface(ctx)) {
        return false;
    }
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    for (const wchar_t* set : {L"abcdef", L"ABCDEF", L"1234"}) {
        for (const wchar_t* c = set; *c != L'\0'; ++c) {
            auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
            CQB_VemoGlyphRequest request;
            request.character = static_cast<char32_t>(*c);
            request.font = font_.get();
            request.size = 1.0;
            if (glyph->LoadOutline(request)) {
                // Samples draw black whatever colour a glyph would be given by default.
                const CQB_Color black;
                glyph->SetFillColor(black);
                glyph->SetStrokeColor(black);
                glyph->UpdateBoundsFromPaths();
                glyphs.push_back(std::move(glyph));
            }
        }
    }
    if (!glyphs.empty()) {
        const int columns = int(std::ceil(std::sqrt(double(glyphs.size()))));
        const int cell = kPreview / columns;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const int x = int(i % columns) * cell;
            const int y = int(i / columns) * cell;
            // A small margin keeps neighbouring glyphs apart.
            const int box[4] = {x + 2, y + 2, x + cell - 2, y + cell - 2};
            tarnix::document::DrawObjectsFitted({glyphs[i].get()}, ctx, box);
        }
    }
    return write_surface(ctx, path);
}

bool CQB_VemoPublishItem::render_image(const CQB_FilePath& path) {
    CQB_Image picture;
    CQB_Image canvas;
    if (!load_picture(importers(), source_path, picture) || !white_picture(canvas)) {
        return false;
    }
    place_fitted(canvas, picture, 0, 0, kPreview);
    return write_png(canvas, path);
}

bool CQB_VemoPublishItem::render_collage(const CQB_FilePath& path) {
    CQB_Image canvas;
    if (package_ == nullptr || !white_picture(canvas)) {
        return false;
    }
    std::vector<const CQB_VemoPublishItem*> others;
    for (std::size_t i = 1; i < package_->Items().size(); ++i) {
        if (package_->Items()[i].get() != this) {
            others.push_back(package_->Items()[i].get());
        }
    }
    if (!others.empty()) {
        const int columns = int(std::ceil(std::sqrt(double(others.size()))));
        const int cell = kPreview / columns;
        for (std::size_t i = 0; i < others.size(); ++i) {
            // Every kind has drawn its own preview already; the collage places those.
            CQB_Image picture;
            if (read_png(others[i]->preview_path, picture)) {
                place_fitted(canvas, picture, int(i % columns) * cell, int(i / columns) * cell,
                             cell);
            }
        }
    }
    return write_png(canvas, path);
}

const wchar_t* CQB_VemoPublishItem::StatusText(std::int32_t status) {
    switch (status) {
        case 1: return L"All items must have a Title";
        case 3: return L"All items must have a Category set";
        case 4: return L"All items must have a Price set";
        case 0: return L"";
        default: return L"Invalid Input";
    }
}

bool CQB_VemoPublishItem::Validate() {
    if (title.IsEmpty()) {
        status = 1;
    } else if (title.Length() > kMaxTitleChars && sub_kind != kSubMat) {
        status = 2;
    } else if (category.IsEmpty()) {
        status = 3;
    } else if (price < 0) {
        status = 4;
    } else {
        status = 0;
    }
    if (status != 0) {
        return false;
    }
    if (kind == kKindImage) {
        sub_kind = kSubPattern;
    } else if (kind == kKindFont) {
        sub_kind = kSubFont;
    } else if (sub_kind == kSubPattern) {
        sub_kind = kSubDesign;
    }
    if (design_group_ != nullptr) {
        design_group_->name.Assign(title);
    }
    return true;
}

namespace {

std::wstring output_name_of(const std::wstring& title, std::int32_t sub_kind, std::uint32_t flags) {
    const bool test = (flags & CQB_VemoPublishItem::kFlagTestNames) != 0;
    const wchar_t* extension = L".vemo";
    switch (sub_kind) {
        case CQB_VemoPublishItem::kSubPattern: extension = L".vemopat"; break;
        case CQB_VemoPublishItem::kSubFont: extension = L".vemofont"; break;
        case CQB_VemoPublishItem::kSubMat: extension = test ? L".vemo" : L".vemomat"; break;
        case CQB_VemoPublishItem::kSubMatGroupTemplate:
            extension = test ? L".vemo" : L".vemomgt";
            break;
        case CQB_VemoPublishItem::kSubMatGroupFrame: extension = test ? L".vemo" : L".vemomgf"; break;
        case CQB_VemoPublishItem::kSubBox: extension = test ? L".vemo" : L".vemobox"; break;
        default: break;
    }
    std::wstring name = (test ? L"test_" : L"") + title + extension;
    if (name.size() > CQB_VemoPublishItem::kMaxOutputNameChars) {
        name.resize(CQB_VemoPublishItem::kMaxOutputNameChars);
    }
    return name;
}

}  // namespace

CQB_WString CQB_VemoPublishItem::GetOutputName(std::uint32_t flags) const {
    return CQB_WString(output_name_of(title.ToStdWString(), sub_kind, flags).c_str());
}

std::wstring CQB_VemoPublishItem::SafeOutputName(std::uint32_t flags) const {
    return output_name_of(SafeFileName(title.ToStdWString()), sub_kind, flags);
}

namespace {

std::string instructions_page_text(const CQB_WString& text) {
    return "<html><body>\n" + utf8_of(html_escaped(text.c_str())) + "</body></html>";
}

// The whole file when it holds at most `max_bytes`.
std::vector<std::uint8_t> file_bytes(const CQB_FilePath& path, std::size_t max_bytes, bool& read) {
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size, max_bytes);
    read = bytes != nullptr;
    return read ? std::vector<std::uint8_t>(bytes.get(), bytes.get() + size)
                : std::vector<std::uint8_t>();
}

bool is_png(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() > 8 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

bool is_jpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

}  // namespace

bool CQB_VemoPublishItem::instruction_pages(std::vector<CQB_VemoDigiPage>& pages) const {
    pages.clear();
    if (instructions_kind == 1) {
        const std::string text = instructions_page_text(instructions_text);
        pages.push_back(CQB_VemoDigiPage{"index.html", {text.begin(), text.end()}});
        return true;
    }
    if (instructions_kind != 2) {
        return true;
    }
    for (std::size_t i = 0; i < instruction_files.size(); ++i) {
        bool read = false;
        CQB_VemoDigiPage page;
        page.name = utf8_of(SafeFileName(instruction_files[i].GetFileName()));
        page.bytes = file_bytes(instruction_files[i], CQB_VemoDigiFile::kMaxPageBytes, read);
        const bool repeated = std::any_of(pages.begin(), pages.end(), [&](const auto& other) {
            return other.name == page.name;
        });
        // A page the file cannot hold fails the write rather than going missing from it.
        if (!read || repeated || pages.size() >= CQB_VemoDigiFile::kMaxPages) {
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

bool CQB_VemoPublishItem::WriteInstructions(const CQB_FilePath& folder) {
    if (instructions_kind == 1) {
        CQB_FilePath page;
        page.SetInFolder(folder, L"index.html");
        const std::string text = instructions_page_text(instructions_text);
        return tarnix::platform::replace_file_atomically(page.GetPathUtf8(), text.data(),
                                                         text.size());
    }
    if (instructions_kind == 2) {
        bool all = true;
        for (std::size_t i = 0; i < instruction_files.size(); ++i) {
            CQB_FilePath target;
            target.SetInFolder(folder, SafeFileName(instruction_files[i].GetFileName()).c_str());
            all = PathLiesInside(folder, target) &&
                  instruction_files[i].Copy(target, nullptr, true, nullptr) && all;
        }
        return all;
    }
    return false;
}

CQB_VemoPublishVariantGroup* CQB_VemoPublishItem::AddVariantGroup(const CQB_WString& name) {
    for (const auto& group : variant_groups_) {
        if (group->name.Equals(name.c_str(), false)) {
            return nullptr;
        }
    }
    auto group = std::make_unique<CQB_VemoPublishVariantGroup>();
    group->name.Assign(name);
    variant_groups_.push_back(std::move(group));
    return variant_groups_.back().get();
}

bool CQB_VemoPublishItem::write_font_archive(const CQB_FilePath& target) {
    const CQB_FilePath& folder = working_folder();
    if (folder.IsEmpty()) {
        return false;
    }
    CQB_FilePath info;
    info.SetInFolder(folder, L"info.xml");
    std::wstring xml = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    const struct {
        const wchar_t* tag;
        const CQB_WString* text;
    } fields[] = {{L"title", &title},       {L"artist", &owner},     {L"category", &category},
                  {L"description", &description}, {L"keyword", &keyword1}, {L"keyword", &keyword2},
                  {L"keyword", &keyword3}, {L"keyword", &keyword4}};
    for (const auto& field : fields) {
        if (!field.text->IsEmpty() || std::wstring_view(field.tag) != L"keyword") {
            xml += std::wstring(L"  <") + field.tag + L">" + html_escaped(field.text->c_str()) +
                   L"</" + field.tag + L">\n";
        }
    }
    xml += L"</font>\n";
    const std::string bytes = utf8_of(xml);
    if (!tarnix::platform::replace_file_atomically(info.GetPathUtf8(), bytes.data(),
                                                   bytes.size())) {
        return false;
    }
    CQB_FilePathList files;
    files.Add(source_path);
    files.Add(info);
    std::string temp;
    if (!tarnix::platform::begin_file_replacement(target.GetPathUtf8(), temp)) {
        info.DeleteFile();
        return false;
    }
    // The archive is written beside the target and renamed over it only when whole.
    const bool zipped = ZipFiles(files, CQB_FilePath(CQB_WString::FromUtf8(temp.c_str()).c_str()));
    info.DeleteFile();
    if (!zipped) {
        tarnix::platform::discard_file_replacement(temp);
        return false;
    }
    return tarnix::platform::commit_file_replacement(temp, target.GetPathUtf8());
}

bool CQB_VemoPublishItem::write_native_file(const CQB_FilePath& target) const {
    CQB_VemoDigiFileRecord record;
    CQB_VemoDigiFileHeader& header = record.contents.header;
    header.title.Assign(title);
    header.artist.Assign(owner);
    header.category.Assign(category);
    header.description.Assign(description);
    for (const CQB_WString* keyword : {&keyword1, &keyword2, &keyword3, &keyword4}) {
        if (!keyword->IsEmpty()) {
            header.keywords.push_back(*keyword);
        }
    }
    bool read = false;
    if (!preview_path.IsEmpty() && preview_path.Exists()) {
        record.contents.preview_png = file_bytes(preview_path, CQB_VemoDigiFile::kMaxPageBytes, read);
    }
    if (!instruction_pages(record.pages)) {
        return false;
    }
    if (sub_kind == kSubPattern) {
        record.kind = CQB_VemoDigiFileKind::kPattern;
        // The picture goes in as the source's own PNG or JPEG bytes, anything else as PNG.
        record.picture = file_bytes(source_path, CQB_VemoDigiFile::kMaxPageBytes, read);
        if (is_png(record.picture)) {
            record.picture_type = "png";
        } else if (is_jpeg(record.picture)) {
            record.picture_type = "jpeg";
        } else {
            CQB_Image picture;
            std::uint32_t length = 0;
            std::unique_ptr<std::uint8_t[]> png;
            if (load_picture(importers(), source_path, picture)) {
                png = EncodeImageToPng(picture, length, 6);
            }
            if (png == nullptr) {
                return false;
            }
            record.picture.assign(png.get(), png.get() + length);
            record.picture_type = "png";
        }
        return CQB_VemoDigiFile::Write(target, record);
    }
    if (sub_kind == kSubMat) {
        record.kind = CQB_VemoDigiFileKind::kMat;
        for (const auto& group : variant_groups_) {
            CQB_VemoDigiVariantGroup written;
            written.name.Assign(group->name);
            for (const auto& variant : group->variants) {
                if (variant->group != nullptr) {
                    written.variants.push_back(CQB_VemoDigiPart{variant->name, variant->group.get()});
                }
            }
            record.contents.variant_groups.push_back(std::move(written));
        }
    }
    if (design_group_ != nullptr) {
        // The required part is the drawing itself; the other part records are pictures the
        // publish dialog lists, not parts of the design.
        record.contents.parts.push_back(CQB_VemoDigiPart{title, design_group_.get()});
    }
    return CQB_VemoDigiFile::Write(target, record);
}

bool CQB_VemoPublishItem::WriteLibraryFile(const CQB_FilePath& folder, std::uint32_t flags) {
    if (!Validate()) {
        return false;
    }
    CQB_FilePath target;
    target.SetInFolder(folder, SafeOutputName(flags).c_str());
    if (!PathLiesInside(folder, target)) {
        return false;
    }
    const bool written = sub_kind == kSubFont ? font_ != nullptr && write_font_archive(target)
                                              : write_native_file(target);
    if (!written) {
        return false;
    }
    output_path = target;
    return true;
}

void CQB_VemoPublishList::AddItem(CQB_VemoPublishItem* item) {
    if (item == nullptr) {
        return;
    }
    if (!items_.empty()) {
        const CQB_VemoPublishItem& first = *items_.front();
        auto differs = [](const CQB_WString& a, const CQB_WString& b) {
            return !a.Equals(b.c_str(), true);
        };
        // The sub-kind flag is set on equality, as the dialogs read it.
        if (item->sub_kind == first.sub_kind) {
            differs_[kDiffersSubKind] = 1;
        }
        const struct {
            std::size_t flag;
            CQB_WString CQB_VemoPublishItem::*text;
        } texts[] = {{kDiffersCategory, &CQB_VemoPublishItem::category},
                     {kDiffersExtra, &CQB_VemoPublishItem::extra_text},
                     {kDiffersKeyword1, &CQB_VemoPublishItem::keyword1},
                     {kDiffersKeyword2, &CQB_VemoPublishItem::keyword2},
                     {kDiffersKeyword3, &CQB_VemoPublishItem::keyword3},
                     {kDiffersKeyword4, &CQB_VemoPublishItem::keyword4},
                     {kDiffersDescription, &CQB_VemoPublishItem::description}};
        for (const auto& text : texts) {
            if (differs(item->*(text.text), first.*(text.text))) {
                differs_[text.flag] = 1;
            }
        }
    }
    items_.push_back(item);
}

void CQB_VemoPublishList::Clear() {
    items_.clear();
    std::fill(std::begin(differs_), std::end(differs_), std::uint8_t{0});
}

void CQB_VemoPublishList::set_for_all(CQB_WString CQB_VemoPublishItem::*text,
                                      const CQB_WString& value) {
    for (CQB_VemoPublishItem* item : items_) {
        (item->*text).Assign(value);
    }
}

void CQB_VemoPublishList::SetTextForAll(const CQB_WString& category) {
    set_for_all(&CQB_VemoPublishItem::category, category);
    differs_[kDiffersCategory] = 0;
}

void CQB_VemoPublishList::SetKeyword1ForAll(const CQB_WString& text) {
    set_for_all(&CQB_VemoPublishItem::keyword1, text);
}

void CQB_VemoPublishList::SetKeyword2ForAll(const CQB_WString& text) {
    set_for_all(&CQB_VemoPublishItem::keyword2, text);
}

void CQB_VemoPublishList::SetKeyword3ForAll(const CQB_WString& text) {
    set_for_all(&CQB_VemoPublishItem::keyword3, text);
}

void CQB_VemoPublishList::SetKeyword4ForAll(const CQB_WString& text) {
    set_for_all(&CQB_VemoPublishItem::keyword4, text);
}

void CQB_VemoPublishList::SetDescriptionForAll(const CQB_WString& text) {
    set_for_all(&CQB_VemoPublishItem::description, text);
}
