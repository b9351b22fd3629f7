#include "library/entries/kind_entries.h"

#include <cairo.h>
#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <filesystem>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/xml/xml_reader.h"
#include "document/doc/project_info.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/preview_snap.h"
#include "formats/project/plyx.h"
#include "formats/svg/svg_importer.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/import/media_importer_registry.h"
#include "library/entries/svg_metadata.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/user_folders.h"

namespace {

using tarnix::core::xml_is_element;

// Project files are walked no deeper than this looking for their notes.
constexpr int kMaxNotesDepth = 64;

// The attribute as wide text; false when absent. Text that is not UTF-8 reads empty.
bool attribute(const xmlNode* node, const char* name, CQB_WString& out) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return false;
    }
    if (!out.SetUtf8(reinterpret_cast<const char*>(value))) {
        out.Set(L"");
    }
    xmlFree(value);
    return true;
}

// Fill, stroke and children in their layer and cut colours, without rhinestone graphics.
constexpr std::uint32_t kFittedDrawFlags = DRAW_STROKE | DRAW_FILL | DRAW_CHILDREN |
                                           DRAW_NO_RHINESTONE | DRAW_LAYER_COLOR |
                                           DRAW_CUT_COLORS;

void draw_fitted(CQB_DrawContext* context, CQB_VemoObject* group, const CQB_EntryRect& rect) {
    if (context == nullptr || context->cr == nullptr || group == nullptr) {
        return;
    }
    CQB_VemoPreviewList list;
    list.CollectOne(group, false);
    const int target[4] = {rect.left, rect.top, rect.right, rect.bottom};
    list.Draw(*context, target, kFittedDrawFlags);
}

constexpr int kThumbnailSide = 100;

// The thumbnail file numbers, process-wide, from 1.
std::atomic<int> g_pattern_thumbnail_counter{1};
const CQB_MediaImporterRegistry* g_entry_importers = nullptr;

const CQB_MediaImporterRegistry* entry_importers() {
    if (g_entry_importers != nullptr) {
        return g_entry_importers;
    }
    static const std::unique_ptr<CQB_MediaImporterRegistry> standard =
        CreateMediaImporterRegistry();
    return standard.get();
}

// The picture at 24 bits and 72 dots per inch, or null. With a box, a JPEG picture is decoded
// only as large as its fit into the box needs.
std::unique_ptr<CQB_Image> decode_picture(const CQB_FilePath& file, int box_width = 0,
                                          int box_height = 0) {
    const CQB_MediaImporterRegistry* registry = entry_importers();
    if (registry == nullptr || file.IsEmpty()) {
        return nullptr;
    }
    std::unique_ptr<CQB_MediaImporter> importer = registry->LoadFile(file);
    if (auto* jpeg = dynamic_cast<CQB_MediaImporterJpg*>(importer.get())) {
        jpeg->SetDecodeBox(box_width, box_height);
    }
    auto image = std::make_unique<CQB_Image>();
    if (importer == nullptr || !importer->Load(file) ||
        !importer->CopyToImage(0, *image, nullptr, 24) || image->pixels == nullptr) {
        return nullptr;
    }
    image->resolution_x = 72;
    image->resolution_y = 72;
    return image;
}

int rect_width(const CQB_EntryRect& rect) {
    return rect.right - rect.left;
}

int rect_height(const CQB_EntryRect& rect) {
    return rect.bottom - rect.top;
}

// Reduced to fit when larger, then centred; flags bit 1 flips it. The halves are taken in
// integer arithmetic, as the thumbnail views place their pictures.
void draw_image_centred(CQB_DrawContext& context, CQB_Image& image, const CQB_EntryRect& rect,
                        unsigned flags) {
    const int width = rect_width(rect);
    const int height = rect_height(rect);
    if (width <= 0 || height <= 0) {
        return;
    }
    if (static_cast<int>(image.width) > width || static_cast<int>(image.height) > height) {
        image.Resize(width, height, true);
    }
    const int image_width = static_cast<int>(image.width);
    const int image_height = static_cast<int>(image.height);
    const int x =
        rect.left + (width > image_width ? static_cast<int>(width * 0.5 - image_width / 2) : 0);
    const int y =
        rect.top + (height > image_height ? static_cast<int>(height * 0.5 - image_height / 2) : 0);
    context.DrawImage(image, x, y, (flags & 1) != 0);
}

// A C integer of automatic base ("0x10" 16, "010" 8), kept inside 32 bits.
std::int32_t parse_c_integer(const CQB_WString& text) {
    const std::string utf8 = text.ToUtf8StdString();
    char* end = nullptr;
    const long long value = std::strtoll(utf8.c_str(), &end, 0);
    if (end == utf8.c_str()) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

const xmlNode* find_depth_first(const xmlNode* node, const char* wanted, int depth) {
    if (node == nullptr || depth > kMaxNotesDepth) {
        return nullptr;
    }
    if (xml_is_element(node, wanted)) {
        return node;
    }
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (const xmlNode* found = find_depth_first(child, wanted, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

CQB_VemoFileEntrySvg::CQB_VemoFileEntrySvg() {
    entry_type = kEntrySvg;
}

CQB_VemoFileEntrySvg::~CQB_VemoFileEntrySvg() = default;

bool CQB_VemoFileEntrySvg::SetFromPath(const CQB_FilePath& from, unsigned flags) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    group_.reset();
    title.Set(from.GetFileName(CQB_FilePath::kNoExtension).c_str());
    if ((flags & kReadMetadata) != 0) {
        ReadMetadata();
    }
    if ((flags & kLoadGroup) != 0) {
        LoadObjects(0);
    }
    return true;
}

bool CQB_VemoFileEntrySvg::LoadObjects(unsigned /*flags*/) {
    if (group_ == nullptr) {
        CQB_VemoObjectImporterSvg importer;
        if (auto group = importer.ImportFile(path, 0)) {
            group_ = std::move(group);
        }
    }
    return group_ != nullptr;
}

bool CQB_VemoFileEntrySvg::UnloadObjects() {
    group_.reset();
    return true;
}

CQB_VemoObject* CQB_VemoFileEntrySvg::GetObjects(int load) {
    if (load != 0) {
        LoadObjects(0);
    }
    return group_.get();
}

bool CQB_VemoFileEntrySvg::ReadMetadata() {
    namespace lib = tarnix::library;
    std::string bytes;
    bool compressed = false;
    lib::SvgMetaScan scan;
    if (path.IsEmpty() || !lib::read_svg_bytes(path, bytes, compressed) ||
        !lib::scan_svg_metadata(bytes, scan)) {
        return false;
    }
    if (!scan.has_meta) {
        return true;
    }
    const auto take = [](bool present, const std::string& value, CQB_WString& out) {
        if (present && !out.SetUtf8(value.c_str())) {
            out.Set(L"");
        }
    };
    const lib::SvgMetaTexts& meta = scan.meta;
    take(meta.has_title, meta.title, title);
    take(meta.has_artist, meta.artist, artist);
    take(meta.has_category, meta.category, category);
    take(meta.has_description, meta.description, description);
    for (const std::string& keyword : meta.keywords) {
        CQB_WString value;
        if (value.SetUtf8(keyword.c_str())) {
            AddTag(value.c_str());
        }
    }
    return true;
}

bool CQB_VemoFileEntrySvg::WriteMetadata(const CQB_FilePath& target) {
    namespace lib = tarnix::library;
    std::string bytes;
    bool compressed = false;
    lib::SvgMetaScan scan;
    // A compressed or UTF-16 file cannot take a spliced element.
    if (path.IsEmpty() || target.IsEmpty() || !lib::read_svg_bytes(path, bytes, compressed) ||
        compressed || !lib::scan_svg_metadata(bytes, scan) || scan.wide_encoding) {
        return false;
    }
    lib::SvgMetaTexts texts;
    texts.title = title.ToUtf8StdString();
    texts.artist = artist.ToUtf8StdString();
    texts.category = category.ToUtf8StdString();
    texts.description = description.ToUtf8StdString();
    for (const auto& tag : tags) {
        if (tag != nullptr) {
            texts.keywords.push_back(tag->ToUtf8StdString());
        }
    }
    std::string written;
    if (!lib::splice_svg_meta(bytes, scan, lib::format_svg_meta(texts, scan.ascii_only),
                              written)) {
        return false;
    }
    return tarnix::platform::replace_file_atomically(target.GetPathUtf8(), written.data(),
                                                     written.size());
}

bool CQB_VemoFileEntrySvg::Draw(CQB_DrawContext* context, const CQB_EntryRect& rect,
                                unsigned /*flags*/) {
    if (context != nullptr && LoadObjects(0)) {
        draw_fitted(context, group_.get(), rect);
    }
    return true;
}

bool CQB_VemoFileEntrySvg::DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect) {
    return Draw(context, rect, 0);
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntrySvg::CreateThumbnail(int width, int height) {
    return CreateWhiteThumbnail(width, height, true);
}

CQB_VemoFileEntryPlyx::CQB_VemoFileEntryPlyx() {
    entry_type = kEntryPlyx;
}

CQB_VemoFileEntryPlyx::~CQB_VemoFileEntryPlyx() = default;

bool CQB_VemoFileEntryPlyx::SetFromPath(const CQB_FilePath& from, unsigned flags) {
    has_help = false;
    CQB_VemoFileEntry::SetFromPath(from, 0);
    preview_.reset();
    no_preview = false;
    CQB_XmlReader reader;
    if (!from.Exists() || !reader.Load(from)) {
        return false;
    }
    if ((flags & kReadNotes) == 0) {
        build_preview(nullptr);
        return true;
    }
    const xmlNode* notes = find_depth_first(reader.GetRootElement(), "project_notes", 0);
    if (notes == nullptr) {
        return false;
    }
    CQB_WString text;
    if (attribute(notes, "title", text) && !text.IsEmpty()) {
        title.Assign(text);
    }
    if (attribute(notes, "help", text)) {
        has_help = !text.Equals(L"none", true);
    }
    if (attribute(notes, "id", text)) {
        project_id = parse_c_integer(text);
    }
    return true;
}

bool CQB_VemoFileEntryPlyx::CopyFrom(const CQB_VemoFileEntry* other) {
    if (!CQB_VemoFileEntry::CopyFrom(other)) {
        return false;
    }
    build_preview(nullptr);
    return true;
}

bool CQB_VemoFileEntryPlyx::UnloadObjects() {
    preview_.reset();
    return true;
}

void CQB_VemoFileEntryPlyx::build_preview(const CQB_EntryRect* fit) {
    preview_.reset();
    no_preview = false;
    CQB_VemoPlyxReader reader;
    CQB_ImagePng picture;
    if (!path.IsEmpty() && reader.ReadPreviewImage(path, picture) && picture.pixels != nullptr) {
        if (fit != nullptr) {
            const int width = std::max(rect_width(*fit), 1);
            const int height = std::max(rect_height(*fit), 1);
            if (static_cast<int>(picture.width) > width ||
                static_cast<int>(picture.height) > height) {
                picture.Resize(width, height, true);
            }
        }
        auto surface = std::make_unique<CQB_DrawContext>();
        if (surface->CreateSurface(static_cast<int>(picture.width),
                                   static_cast<int>(picture.height), 1)) {
            surface->ClearTransparent();
            surface->DrawImage(picture, 0, 0, false);
            preview_ = std::move(surface);
            return;
        }
    }
    no_preview = true;
    auto blank = std::make_unique<CQB_DrawContext>();
    if (blank->CreateSurface(32, 32, 1)) {
        blank->ClearTransparent();
        preview_ = std::move(blank);
    }
}

bool CQB_VemoFileEntryPlyx::Draw(CQB_DrawContext* context, const CQB_EntryRect& rect,
                                 unsigned /*flags*/) {
    if (preview_ == nullptr) {
        build_preview(&rect);
    }
    if (context == nullptr || context->cr == nullptr || preview_ == nullptr ||
        preview_->surface == nullptr || preview_->Width() <= 0 || preview_->Height() <= 0) {
        return true;
    }
    const double scale = std::min(static_cast<double>(rect_width(rect)) / preview_->Width(),
                                  static_cast<double>(rect_height(rect)) / preview_->Height());
    if (!(scale > 0)) {
        return true;
    }
    cairo_t* cr = context->cr;
    cairo_surface_flush(preview_->surface);
    cairo_save(cr);
    cairo_translate(cr, rect.left, rect.top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, preview_->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, preview_->Width(), preview_->Height());
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

bool CQB_VemoFileEntryPlyx::DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect) {
    return Draw(context, rect, 0);
}

bool CQB_VemoFileEntryPlyx::OpenInstructions(const CQB_FilePath& target_folder) {
    if (!has_help || path.IsEmpty() || target_folder.IsEmpty()) {
        return false;
    }
    CQB_VemoProjectInfo info;
    info.title.Assign(title);
    std::unique_ptr<CQB_VemoPlyx> version = CreatePlyxVersionForLoad(path);
    if (!version->ReadHelp(path, target_folder, info)) {
        return false;
    }
    CQB_FilePath index;
    index.SetInFolder(target_folder, L"index.html");
    return index.Exists();
}

CQB_VemoFileEntryPattern::~CQB_VemoFileEntryPattern() = default;

void CQB_VemoFileEntryPattern::SetMediaImporters(const CQB_MediaImporterRegistry* registry) {
    g_entry_importers = registry;
}

int CQB_VemoFileEntryPattern::PeekThumbnailCounter() {
    return g_pattern_thumbnail_counter.load();
}

bool CQB_VemoFileEntryPattern::SetFromPath(const CQB_FilePath& from, unsigned /*flags*/) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    thumbnail_path = CQB_FilePath();
    if (!from.Exists()) {
        return false;
    }
    return make_thumbnail_file();
}

bool CQB_VemoFileEntryPattern::make_thumbnail_file() {
    const int number = g_pattern_thumbnail_counter.fetch_add(1);
    CQB_WString file_name;
    file_name.Format(L"pathumb_%d.jpg", number);
    std::unique_ptr<CQB_Image> image = decode_picture(path, kThumbnailSide, kThumbnailSide);
    if (image == nullptr) {
        return false;
    }
    if (!image->Resize(kThumbnailSide, kThumbnailSide, true)) {
        return false;
    }
    CQB_FilePath file;
    if (!file.SetInTempFolder(file_name.c_str(), true)) {
        return false;
    }
    // The program's private temporary folder, made when missing.
    if (!tarnix::platform::ensure_private_folder(
            std::filesystem::path(file.GetPathUtf8()).parent_path().string())) {
        return false;
    }
    CQB_JpegSaveOptions options;
    options.quality = 80;
    options.resolution_x = 72;
    options.resolution_y = 72;
    if (!options.SaveImageAsJpegFile(image->width, image->height, image->bits_per_pixel,
                                     image->pixels.get(), file)) {
        return false;
    }
    thumbnail_path = file;
    return true;
}

std::unique_ptr<CQB_Image> CQB_VemoFileEntryPattern::TakeImage() const {
    return decode_picture(path);
}

std::unique_ptr<CQB_Image> CQB_VemoFileEntryPattern::TakeThumbnailImage() const {
    return decode_picture(thumbnail_path);
}

bool CQB_VemoFileEntryPattern::Draw(CQB_DrawContext* context, const CQB_EntryRect& rect,
                                    unsigned flags) {
    std::unique_ptr<CQB_Image> image = context != nullptr ? TakeThumbnailImage() : nullptr;
    if (image != nullptr) {
        draw_image_centred(*context, *image, rect, flags);
    }
    return true;
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntryPattern::CreateThumbnail(int width,
                                                                           int height) {
    return CreateWhiteThumbnail(width, height, true);
}

CQB_VemoFileEntryNative::CQB_VemoFileEntryNative() = default;
CQB_VemoFileEntryNative::~CQB_VemoFileEntryNative() = default;

bool CQB_VemoFileEntryNative::LoadObjects(unsigned /*flags*/) {
    if (group_ == nullptr && native_file_ != nullptr) {
        group_ = item_ < 0 ? native_file_->LoadObjects(path)
                           : native_file_->LoadItemObjects(item_, path);
    }
    return group_ != nullptr;
}

bool CQB_VemoFileEntryNative::UnloadObjects() {
    group_.reset();
    return true;
}

CQB_VemoObject* CQB_VemoFileEntryNative::GetObjects(int load) {
    if (load != 0) {
        LoadObjects(0);
    }
    return group_.get();
}

bool CQB_VemoFileEntryNative::Draw(CQB_DrawContext* context, const CQB_EntryRect& rect,
                                   unsigned /*flags*/) {
    draw_fitted(context, group_.get(), rect);
    return true;
}

std::unique_ptr<CQB_Image> CQB_VemoFileEntryNative::LoadPreviewImage() const {
    return native_file_ != nullptr ? native_file_->LoadPreview(item_) : nullptr;
}

bool CQB_VemoFileEntryNative::DrawPreviewCentred(CQB_DrawContext* context,
                                                 const CQB_EntryRect& rect, unsigned flags) const {
    std::unique_ptr<CQB_Image> image = context != nullptr ? LoadPreviewImage() : nullptr;
    if (image == nullptr) {
        return false;
    }
    draw_image_centred(*context, *image, rect, flags);
    return true;
}

bool CQB_VemoFileEntryNative::DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect) {
    if (context == nullptr) {
        return false;
    }
    if (std::unique_ptr<CQB_Image> image = LoadPreviewImage()) {
        const int width = rect_width(rect);
        const int height = rect_height(rect);
        if (width > 0 && height > 0) {
            image->Resize(width, height, true);
            context->DrawImage(*image, rect.left, rect.top, false);
        }
        return true;
    }
    // Without a picture of its own the design is drawn.
    LoadObjects(0);
    draw_fitted(context, group_.get(), rect);
    return group_ != nullptr;
}

std::unique_ptr<CQB_DrawContext> CQB_VemoFileEntryNative::CreateThumbnail(int width, int height) {
    std::unique_ptr<CQB_DrawContext> surface = CreateWhiteThumbnail(width, height, false);
    if (surface != nullptr) {
        DrawPreview(surface.get(), CQB_EntryRect{0, 0, surface->Width(), surface->Height()});
    }
    return surface;
}

bool CQB_VemoFileEntryNative::CopyFrom(const CQB_VemoFileEntry* other) {
    if (!CQB_VemoFileEntry::CopyFrom(other)) {
        return false;
    }
    const auto* native = dynamic_cast<const CQB_VemoFileEntryNative*>(other);
    if (native == nullptr || native->native_file_ == nullptr) {
        return true;
    }
    // The other entry is left as it is: this one opens the same file for itself.
    const bool had_group = group_ != nullptr;
    auto file = std::make_unique<CQB_VemoDigiFile>();
    if (!file->Open(other->path) ||
        !SetFromNativeItem(std::move(file), other->path, native->item_)) {
        return false;
    }
    if (had_group) {
        LoadObjects(0);
    }
    return true;
}

std::int32_t CQB_VemoFileEntryNative::GetFileId() const {
    return native_file_ != nullptr ? native_file_->GetContents(item_).header.file_id : 0;
}

bool CQB_VemoFileEntryNative::ShowsOverlayIcon() const {
    return native_file_ != nullptr && native_file_->ListsAdditionalContents();
}

bool CQB_VemoFileEntryNative::HasInstructions() const {
    return native_file_ != nullptr && native_file_->HasInstructions();
}

bool CQB_VemoFileEntryNative::OpenInstructions(const CQB_FilePath& target_folder) {
    return HasInstructions() && native_file_->WriteInstructions(path, target_folder);
}

bool CQB_VemoFileEntryNative::IsSecondVersion() const {
    return native_file_ != nullptr && native_file_->IsSecondVersion();
}

int CQB_VemoFileEntryNative::CountDesigns() const {
    if (native_file_ == nullptr) {
        return 0;
    }
    return item_ < 0 ? native_file_->CountDesigns() : 1;
}

int CQB_VemoFileEntryNative::CountObjects() const {
    return native_file_ != nullptr ? native_file_->CountObjects(item_) : 0;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFileEntryNative::LoadPartObject(int index, bool name_only) {
    if (native_file_ == nullptr) {
        return nullptr;
    }
    return native_file_->LoadPartObject(index, path, name_only, item_);
}

// The group of a design of several parts holds one group per part; a design of one part is
// its group.
bool CQB_VemoFileEntryNative::DrawPart(int index, CQB_DrawContext* context,
                                       const CQB_EntryRect& rect) {
    const int parts = CountObjects();
    if (context == nullptr || index < 0 || index >= parts || !LoadObjects(0)) {
        return false;
    }
    CQB_VemoObject* part = parts == 1 ? group_.get() : group_->GetChild(index);
    if (part == nullptr) {
        return false;
    }
    draw_fitted(context, part, rect);
    return true;
}

bool CQB_VemoFileEntryNative::IsReadOnly(const CQB_VemoDigiFileHeader& header) const {
    return (header.flags & CQB_VemoDigiFile::kReadOnlyFlag) != 0;
}

bool CQB_VemoFileEntryVemo::IsReadOnly(const CQB_VemoDigiFileHeader& header) const {
    return header.read_only;
}

bool CQB_VemoFileEntryNative::SetFromNativeFile(std::unique_ptr<CQB_VemoDigiFile> file,
                                                const CQB_FilePath& from) {
    return SetFromNativeItem(std::move(file), from, -1);
}

bool CQB_VemoFileEntryNative::SetFromNativeItem(std::shared_ptr<CQB_VemoDigiFile> file,
                                                const CQB_FilePath& from, int item) {
    native_file_ = std::move(file);
    // A group built from another file is stale.
    group_.reset();
    item_ = -1;
    // A whole bundle is no single entry; its folder entry lists its items.
    if (native_file_ == nullptr || !native_file_->IsOpen() ||
        (item < 0 && native_file_->IsBundle()) ||
        (item >= 0 && item >= native_file_->CountDesigns())) {
        read_only = false;
        return false;
    }
    item_ = item < 0 || !native_file_->IsBundle() ? -1 : item;
    const CQB_VemoDigiFileHeader& header = native_file_->GetContents(item_).header;
    read_only = IsReadOnly(header);
    // A file without a title keeps the one its name gave.
    if (!header.title.IsEmpty()) {
        title.Assign(header.title);
    }
    artist.Assign(header.artist);
    category.Assign(header.category);
    description.Assign(header.description);
    ClearTags();
    for (const CQB_WString& keyword : header.keywords) {
        AddTag(keyword.c_str());
    }
    extension.Set(NativeExtension());
    path.Assign(from);
    return true;
}

bool CQB_VemoFileEntryNative::LoadFromPath(const CQB_FilePath& from, unsigned /*flags*/,
                                           void* /*context*/) {
    CQB_VemoFileEntry::SetFromPath(from, 0);
    if (!from.Exists()) {
        return false;
    }
    auto file = std::make_unique<CQB_VemoDigiFile>();
    // A bundle is listed by its folder entry, never as one design.
    if (!file->Open(from) || file->IsBundle() || !AcceptsKind(file->Kind())) {
        return false;
    }
    return SetFromNativeFile(std::move(file), from);
}

bool CQB_VemoFileEntryVemoPattern::Draw(CQB_DrawContext* context, const CQB_EntryRect& rect,
                                        unsigned flags) {
    return DrawPreviewCentred(context, rect, flags) ||
           CQB_VemoFileEntryNative::Draw(context, rect, flags);
}

std::unique_ptr<CQB_Image> CQB_VemoFileEntryVemoPattern::TakePreviewPng() const {
    if (native_file() == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CQB_Image> picture = native_file()->LoadPicture();
    return picture != nullptr ? std::move(picture) : LoadPreviewImage();
}

CQB_VemoFileEntryVemoCanvas::CQB_VemoFileEntryVemoCanvas() {
    entry_type = kEntryVemoCanvas;
}

CQB_VemoFileEntryVemoCanvas::~CQB_VemoFileEntryVemoCanvas() = default;

CQB_VemoFileEntryVemoBundleCanvasPart::CQB_VemoFileEntryVemoBundleCanvasPart() {
    locked = true;
}

CQB_VemoFileEntryVemoBundleCanvasPart::~CQB_VemoFileEntryVemoBundleCanvasPart() = default;

bool CQB_VemoFileEntryVemoCanvas::Draw(CQB_DrawContext* context, const CQB_EntryRect& rect,
                                       unsigned flags) {
    return DrawPreviewCentred(context, rect, flags) ||
           CQB_VemoFileEntryNative::Draw(context, rect, flags);
}

void CQB_VemoFileEntryVemoCanvas::AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) {
    if (size != nullptr) {
        mat_sizes.push_back(std::move(size));
    }
}

void CQB_VemoFileEntryVemoCanvas::LoadVariants() {
    if (native_file() == nullptr) {
        return;
    }
    variants.clear();
    const CQB_VemoDigiContents& contents = native_file()->GetContents(PartNumber());
    if (contents.variant_groups.empty()) {
        variants.push_back(CQB_VemoMatVariant{title, 0});
        return;
    }
    for (const CQB_VemoDigiVariantGroup& group : contents.variant_groups) {
        for (std::size_t i = 0; i < group.variants.size(); ++i) {
            variants.push_back(
                CQB_VemoMatVariant{group.variants[i].title, static_cast<std::int32_t>(i)});
        }
    }
}

const CQB_VemoMatVariant* CQB_VemoFileEntryVemoCanvas::FindVariant(
    const CQB_VemoMatVariant& record) const {
    for (const CQB_VemoMatVariant& variant : variants) {
        if (std::wcscmp(variant.name.c_str(), record.name.c_str()) == 0) {
            return &variant;
        }
    }
    return variants.empty() ? nullptr : &variants.front();
}

CQB_VemoObject* CQB_VemoFileEntryVemoCanvas::GetVariantObjects(int index, unsigned /*flags*/) {
    variant_group_.reset();
    const CQB_VemoDigiFile* file = native_file();
    if (file == nullptr || index < 0) {
        return nullptr;
    }
    const CQB_VemoDigiContents& contents = file->GetContents(PartNumber());
    if (contents.variant_groups.empty() ||
        static_cast<std::size_t>(index) >= contents.variant_groups.front().variants.size()) {
        return nullptr;
    }
    variant_group_ = native_file()->LoadVariantObjects(index, path, PartNumber());
    return variant_group_.get();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFileEntryVemoCanvas::LoadViewGroup(int index) {
    CQB_VemoDigiFile* file = native_file();
    if (file == nullptr || index < 0) {
        return nullptr;
    }
    const CQB_VemoDigiContents& contents = file->GetContents(PartNumber());
    if (contents.variant_groups.empty()) {
        if (index != 0) {
            return nullptr;
        }
        return PartNumber() < 0 ? file->LoadObjects(path)
                                : file->LoadItemObjects(PartNumber(), path);
    }
    return file->LoadVariantObjects(index, path, PartNumber());
}

namespace {

// One part entry per item of a bundle file; they share the opened file, whose lists would
// otherwise be copied once per item.
template <typename Part>
bool open_bundle(CQB_VemoFileEntryFolder& folder, const CQB_FilePath& from,
                 CQB_VemoDigiFileKind kind) {
    auto file = std::make_shared<CQB_VemoDigiFile>();
    if (from.IsEmpty() || !from.Exists() || !file->Open(from) || file->Kind() != kind) {
        return false;
    }
    folder.ClearChildren(kClearFiles);
    folder.CQB_VemoFileEntry::SetFromPath(from, 0);
    const CQB_WString& bundle_title = file->GetHeader().title;
    if (!bundle_title.IsEmpty()) {
        folder.title.Assign(bundle_title);
        folder.name.Assign(bundle_title);
    }
    folder.read_only = (file->GetHeader().flags & CQB_VemoDigiFile::kReadOnlyFlag) != 0;
    for (int item = 0; item < file->CountDesigns(); ++item) {
        auto part = std::make_unique<Part>();
        part->CQB_VemoFileEntry::SetFromPath(from, 0);
        if (part->SetFromNativeItem(file, from, item)) {
            folder.AddChild(part.release(), 0);
        }
    }
    return true;
}

}  // namespace

bool CQB_VemoFileEntryFolderVemoBundle::Open(const CQB_FilePath& from) {
    return open_bundle<CQB_VemoFileEntryVemoBundlePart>(*this, from, CQB_VemoDigiFileKind::kBundle);
}

bool CQB_VemoFileEntryFolderVemoBundleCanvas::Open(const CQB_FilePath& from) {
    return open_bundle<CQB_VemoFileEntryVemoBundleCanvasPart>(*this, from,
                                                              CQB_VemoDigiFileKind::kMatBundle);
}
