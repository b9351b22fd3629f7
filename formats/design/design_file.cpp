// Native files: the frame, header, lists and payloads written and read here, each object group
// by the project files' object writer and reader. The layout is described in README beside this.
#include "formats/design/design_file.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "imaging/codecs/jpeg_codec.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/files.h"

using namespace tarnix::formats::element_helpers;
using tarnix::core::xml_has_attribute;

namespace {

constexpr const char* kRootName = "tarnix_design";
// The list of the pages the last WriteInstructions put into a folder, one name a line.
constexpr const char* kPageListName = ".instruction_pages";

constexpr const char* kKindWords[] = {"design", "bundle", "pattern", "mat", "mat_bundle"};

void read_capped(_xmlNode* element, const char* name, CQB_WString& out) {
    out.Set(L"");
    if (xml_attribute(element, name, out) && out.Length() > CQB_VemoDigiFile::kMaxTextChars) {
        const std::wstring cut(out.c_str(), CQB_VemoDigiFile::kMaxTextChars);
        out.Set(cut.c_str());
    }
}

// A design joins documents that have their own objects: its ids from the file are not kept.
void give_fresh_ids(CQB_VemoObject& object) {
    object.id = g_next_object_id++;
    for (const auto& child : object.children) {
        if (child != nullptr) {
            give_fresh_ids(*child);
        }
    }
}

// One plain file name: a page is never written outside the folder it is given.
bool is_plain_page_name(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string element_text(_xmlNode* element) {
    xmlChar* content = xmlNodeGetContent(element);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::size_t base64_characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/' || c == '=';
    }));
}

// A Base64 payload: its "size" attribute is checked against the cap and against the text it
// came with before anything is decoded. Null `out` checks only.
const char* read_payload(_xmlNode* element, std::size_t cap, std::vector<std::uint8_t>* out) {
    std::uint32_t claimed = 0;
    if (!xml_has_attribute(element, "size") || !read_uint(element, "size", claimed)) {
        return "a Base64 payload does not say its size";
    }
    if (claimed > cap) {
        return "a Base64 payload is larger than allowed";
    }
    const std::string text = element_text(element);
    if (base64_characters(text) != (std::size_t{claimed} + 2) / 3 * 4) {
        return "a Base64 payload does not hold the size it claims";
    }
    if (out == nullptr) {
        return nullptr;
    }
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = CQB_XmlNode(element).GetBase64Bytes(size, false);
    if (bytes == nullptr || size != claimed) {
        return "a Base64 payload does not decode to the size it claims";
    }
    out->assign(bytes.get(), bytes.get() + size);
    return nullptr;
}

// A page is Base64 when it says its size, else its text as UTF-8.
const char* read_page(_xmlNode* element, std::vector<std::uint8_t>* out) {
    if (xml_has_attribute(element, "size")) {
        return read_payload(element, CQB_VemoDigiFile::kMaxPageBytes, out);
    }
    const std::string text = element_text(element);
    if (text.size() > CQB_VemoDigiFile::kMaxPageBytes) {
        return "an instruction page is larger than 8 MB";
    }
    if (out != nullptr) {
        out->assign(text.begin(), text.end());
    }
    return nullptr;
}

std::vector<_xmlNode*> children_named(_xmlNode* parent, const char* name) {
    std::vector<_xmlNode*> found;
    for (_xmlNode* child = xml_first_element(parent); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, name)) {
            found.push_back(child);
        }
    }
    return found;
}

_xmlNode* child_named(_xmlNode* parent, const char* name, std::size_t index = 0) {
    for (_xmlNode* child = xml_first_element(parent); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, name) && index-- == 0) {
            return child;
        }
    }
    return nullptr;
}

// The root for the file's own contents, else bundle item `item`; null without one.
_xmlNode* contents_element(_xmlNode* root, int item) {
    return root == nullptr || item < 0 ? root
                                       : child_named(root, "item", static_cast<std::size_t>(item));
}

// Null, with `fail` saying why when the file itself was read, for a missing element.
template <typename Fail>
_xmlNode* found_or(_xmlNode* element, _xmlNode* root, Fail fail, const char* why) {
    if (element == nullptr && root != nullptr) {
        fail(why);
    }
    return element;
}

// The elements holding one object group each: a version-1 file's "design" is its only part.
std::vector<_xmlNode*> part_elements(_xmlNode* holder, std::int32_t version) {
    return children_named(holder, version == 1 ? "design" : "part");
}

// Parts, variant groups and the preview of the root or of one bundle item.
const char* read_contents(_xmlNode* holder, std::int32_t version, CQB_VemoDigiContents& contents) {
    const std::vector<_xmlNode*> parts = part_elements(holder, version);
    if (parts.size() > CQB_VemoDigiFile::kMaxParts) {
        return "the design file has more than 4096 parts";
    }
    for (_xmlNode* part : parts) {
        CQB_VemoDigiPart read;
        read_capped(part, "title", read.title);
        read_capped(part, "page", read.page);
        contents.parts.push_back(read);
    }
    const std::vector<_xmlNode*> groups = children_named(holder, "variants");
    if (groups.size() > CQB_VemoDigiFile::kMaxVariantGroups) {
        return "the mat template has more than 256 variant groups";
    }
    for (_xmlNode* group : groups) {
        CQB_VemoDigiVariantGroup read;
        read_capped(group, "name", read.name);
        const std::vector<_xmlNode*> variants = children_named(group, "variant");
        if (variants.size() > CQB_VemoDigiFile::kMaxVariants) {
            return "a variant group has more than 256 variants";
        }
        for (_xmlNode* variant : variants) {
            CQB_VemoDigiPart name;
            read_capped(variant, "name", name.title);
            read.variants.push_back(name);
        }
        contents.variant_groups.push_back(std::move(read));
    }
    if (_xmlNode* preview = child_named(holder, "preview")) {
        if (const char* why =
                read_payload(preview, CQB_VemoDigiFile::kMaxFileBytes, &contents.preview_png)) {
            return why;
        }
    }
    return nullptr;
}

void read_header(_xmlNode* header, CQB_VemoDigiFileHeader& out) {
    read_capped(header, "title", out.title);
    read_capped(header, "artist", out.artist);
    read_capped(header, "category", out.category);
    read_capped(header, "description", out.description);
    read_int(header, "file_id", out.file_id);
    read_uint(header, "flags", out.flags);
    read_bool(header, "read_only", out.read_only);
    read_bool(header, "second_version", out.second_version);
    for (_xmlNode* kw = xml_first_element(header);
         kw != nullptr && out.keywords.size() < CQB_VemoDigiFile::kMaxKeywords;
         kw = xml_next_element(kw)) {
        CQB_WString word;
        if (xml_is_element(kw, "kw")) {
            read_capped(kw, "val", word);
            if (!word.IsEmpty()) {
                out.keywords.push_back(word);
            }
        }
    }
}

bool is_group(const CQB_VemoObject* object) {
    return object != nullptr && object->GetKind() == kKindGroup;
}

// The reader's own checks, made before anything is written.
const char* check_contents(const CQB_VemoDigiContents& contents) {
    if (contents.parts.size() > CQB_VemoDigiFile::kMaxParts ||
        contents.variant_groups.size() > CQB_VemoDigiFile::kMaxVariantGroups) {
        return "too many parts or variant groups";
    }
    for (const CQB_VemoDigiPart& part : contents.parts) {
        if (!is_group(part.group)) {
            return "a part is no object group";
        }
    }
    for (const CQB_VemoDigiVariantGroup& group : contents.variant_groups) {
        if (group.variants.size() > CQB_VemoDigiFile::kMaxVariants) {
            return "too many variants";
        }
        for (const CQB_VemoDigiPart& variant : group.variants) {
            if (!is_group(variant.group)) {
                return "a variant is no object group";
            }
        }
    }
    return nullptr;
}

bool writable(const CQB_VemoDigiFileRecord& record) {
    const bool bundle = record.kind == CQB_VemoDigiFileKind::kBundle ||
                        record.kind == CQB_VemoDigiFileKind::kMatBundle;
    if (bundle ? (record.items.empty() || record.items.size() > CQB_VemoDigiFile::kMaxParts)
               : !record.items.empty()) {
        return false;
    }
    if (check_contents(record.contents) != nullptr) {
        return false;
    }
    for (const CQB_VemoDigiContents& item : record.items) {
        if (check_contents(item) != nullptr || item.parts.empty()) {
            return false;
        }
    }
    switch (record.kind) {
        case CQB_VemoDigiFileKind::kDesign:
            if (record.contents.parts.empty()) {
                return false;
            }
            break;
        case CQB_VemoDigiFileKind::kPattern:
            if (record.picture.empty() ||
                (record.picture_type != "png" && record.picture_type != "jpeg")) {
                return false;
            }
            break;
        case CQB_VemoDigiFileKind::kMat:
            if (record.contents.parts.empty() && record.contents.variant_groups.empty()) {
                return false;
            }
            break;
        default:
            break;
    }
    if (record.pages.size() > CQB_VemoDigiFile::kMaxPages) {
        return false;
    }
    return std::all_of(record.pages.begin(), record.pages.end(), [](const CQB_VemoDigiPage& page) {
        return is_plain_page_name(page.name) &&
               page.bytes.size() <= CQB_VemoDigiFile::kMaxPageBytes;
    });
}

// `attribute` names an extra attribute written with `value`, escaped.
void write_payload(tarnix::formats::ProjectFileWriter& writer, const char* name,
                   const std::vector<std::uint8_t>& bytes, const char* attribute = nullptr,
                   const std::string& value = std::string()) {
    writer.WriteRaw("<").WriteRaw(name);
    if (attribute != nullptr) {
        CQB_WString text;
        text.SetUtf8(value.c_str());
        write_text(writer, (std::string(" ") + attribute + "=\"").c_str(), text);
        writer.WriteRaw("\"");
    }
    writer.WriteRaw(" size=\"").WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    writer.WriteRaw("\">");
    writer.WriteBase64(bytes.data(), bytes.size());
    writer.WriteRaw("</").WriteRaw(name).WriteRaw(">\n");
}

void write_group(tarnix::formats::ProjectFileWriter& writer, const char* element,
                 const char* title_attribute, const CQB_VemoDigiPart& part) {
    writer.WriteRaw("<").WriteRaw(element);
    write_text(writer, (std::string(" ") + title_attribute + "=\"").c_str(), part.title);
    if (!part.page.IsEmpty()) {
        write_text(writer, "\" page=\"", part.page);
    }
    writer.WriteRaw("\">\n");
    // Pictures are embedded: a design file travels without the files it was made from.
    CQB_VemoPlyxV5 plyx;
    plyx.WriteObject(*part.group, writer);
    writer.WriteRaw("</").WriteRaw(element).WriteRaw(">\n");
}

void write_contents(tarnix::formats::ProjectFileWriter& writer,
                    const CQB_VemoDigiContents& contents) {
    if (!contents.preview_png.empty()) {
        write_payload(writer, "preview", contents.preview_png);
    }
    for (const CQB_VemoDigiPart& part : contents.parts) {
        write_group(writer, "part", "title", part);
    }
    for (const CQB_VemoDigiVariantGroup& group : contents.variant_groups) {
        write_text(writer, "<variants name=\"", group.name);
        writer.WriteRaw("\">\n");
        for (const CQB_VemoDigiPart& variant : group.variants) {
            write_group(writer, "variant", "name", variant);
        }
        writer.WriteRaw("</variants>\n");
    }
}

std::string page_path(const CQB_FilePath& folder, const std::string& name) {
    std::string path = folder.GetPathUtf8();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + name;
}

// The pages an earlier WriteInstructions put into the folder, by the list it left there.
std::vector<std::string> pages_written_before(const CQB_FilePath& folder) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> names;
    if (!tarnix::platform::read_file(page_path(folder, kPageListName), bytes,
                                     CQB_VemoDigiFile::kMaxPages * 256)) {
        return names;
    }
    std::string line;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n') {
            if (is_plain_page_name(line) && line != kPageListName &&
                names.size() < CQB_VemoDigiFile::kMaxPages) {
                names.push_back(line);
            }
            line.clear();
        } else {
            line += static_cast<char>(bytes[i]);
        }
    }
    return names;
}

}  // namespace

bool CQB_VemoDigiFile::fail(const char* why) {
    error_ = why;
    return false;
}

bool CQB_VemoDigiFile::load(CQB_XmlReader& reader, const CQB_FilePath& path) {
    std::vector<std::uint8_t> bytes;
    if (path.IsEmpty() || !tarnix::platform::read_file(path.GetPathUtf8(), bytes, kMaxFileBytes)) {
        return fail("the design file cannot be read or is larger than 64 MB");
    }
    return load_memory(reader, bytes.data(), bytes.size());
}

bool CQB_VemoDigiFile::load_memory(CQB_XmlReader& reader, const void* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0) {
        return fail("the design file is empty");
    }
    if (size > kMaxFileBytes) {
        return fail("the design file is larger than 64 MB");
    }
    if (tarnix::core::xml_load_root(reader, bytes, size) == nullptr) {
        return fail("the design file is not well-formed XML");
    }
    return true;
}

_xmlNode* CQB_VemoDigiFile::read_frame(CQB_XmlReader& reader, Frame& frame) {
    frame = Frame();
    // The program's XML writer wraps what it writes in an "xml" element.
    _xmlNode* root = reader.GetRootElement();
    if (xml_is_element(root, "xml")) {
        root = xml_first_element(root);
    }
    if (!xml_is_element(root, kRootName)) {
        fail("the file is not a design file");
        return nullptr;
    }
    std::int32_t version = 0;
    if (!read_int(root, "version", version) || version < 1) {
        fail("the design file has no format version");
        return nullptr;
    }
    if (version > kFormatVersion) {
        fail("the design file was written in a newer format");
        return nullptr;
    }
    frame.version = version;
    std::int32_t kind = 0;
    if (version > 1 && xml_has_attribute(root, "kind") &&
        !read_word(root, "kind", kKindWords, kind)) {
        fail("the design file is of an unknown kind");
        return nullptr;
    }
    frame.record.kind = static_cast<CQB_VemoDigiFileKind>(kind);
    _xmlNode* header = child_named(root, "header");
    if (header == nullptr) {
        fail("the design file has no header");
        return nullptr;
    }
    read_header(header, frame.record.contents.header);
    if (const char* why = read_contents(root, version, frame.record.contents)) {
        fail(why);
        return nullptr;
    }
    const std::vector<_xmlNode*> items = children_named(root, "item");
    if (items.size() > kMaxParts) {
        fail("the bundle has more than 4096 items");
        return nullptr;
    }
    for (_xmlNode* element : items) {
        CQB_VemoDigiContents item;
        item.header = frame.record.contents.header;
        read_capped(element, "title", item.header.title);
        item.header.file_id = 0;
        item.header.flags = 0;
        read_int(element, "id", item.header.file_id);
        read_uint(element, "flags", item.header.flags);
        if (const char* why = read_contents(element, version, item)) {
            fail(why);
            return nullptr;
        }
        frame.record.items.push_back(std::move(item));
    }
    if (_xmlNode* picture = child_named(root, "picture")) {
        xml_attribute(picture, "type", frame.record.picture_type);
        if (frame.record.picture_type != "png" && frame.record.picture_type != "jpeg") {
            fail("the pattern's picture is neither PNG nor JPEG");
            return nullptr;
        }
        if (const char* why = read_payload(picture, kMaxFileBytes, &frame.record.picture)) {
            fail(why);
            return nullptr;
        }
    }
    if (_xmlNode* instructions = child_named(root, "instructions")) {
        const std::vector<_xmlNode*> pages = children_named(instructions, "page");
        if (pages.size() > kMaxPages) {
            fail("the design file has more than 64 instruction pages");
            return nullptr;
        }
        for (_xmlNode* element : pages) {
            CQB_VemoDigiPage page;
            xml_attribute(element, "name", page.name);
            if (!is_plain_page_name(page.name)) {
                fail("an instruction page's name is no plain file name");
                return nullptr;
            }
            if (const char* why = read_page(element, nullptr)) {
                fail(why);
                return nullptr;
            }
            frame.record.pages.push_back(std::move(page));
        }
    }
    const char* missing = nullptr;
    switch (frame.record.kind) {
        case CQB_VemoDigiFileKind::kDesign:
            missing =
                frame.record.contents.parts.empty() ? "the design file has no design" : nullptr;
            break;
        case CQB_VemoDigiFileKind::kBundle:
        case CQB_VemoDigiFileKind::kMatBundle:
            missing = frame.record.items.empty() ? "the bundle holds no items" : nullptr;
            break;
        case CQB_VemoDigiFileKind::kPattern:
            missing = frame.record.picture.empty() ? "the pattern file has no picture" : nullptr;
            break;
        case CQB_VemoDigiFileKind::kMat:
            missing =
                frame.record.contents.parts.empty() && frame.record.contents.variant_groups.empty()
                    ? "the mat template has no drawing"
                    : nullptr;
            break;
    }
    if (missing != nullptr) {
        fail(missing);
        return nullptr;
    }
    error_.clear();
    return root;
}

bool CQB_VemoDigiFile::Open(const CQB_FilePath& path) {
    CQB_XmlReader reader;
    open_ = false;
    record_ = CQB_VemoDigiFileRecord();
    memory_.clear();
    return load(reader, path) && take_frame(reader);
}

bool CQB_VemoDigiFile::OpenMemory(const void* bytes, std::size_t size) {
    CQB_XmlReader reader;
    open_ = false;
    record_ = CQB_VemoDigiFileRecord();
    memory_.clear();
    if (!load_memory(reader, bytes, size) || !take_frame(reader)) {
        return false;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    memory_.assign(first, first + size);
    return true;
}

bool CQB_VemoDigiFile::take_frame(CQB_XmlReader& reader) {
    Frame frame;
    open_ = read_frame(reader, frame) != nullptr;
    record_ = open_ ? std::move(frame.record) : CQB_VemoDigiFileRecord();
    return open_;
}

_xmlNode* CQB_VemoDigiFile::reload(CQB_XmlReader& reader, const CQB_FilePath& path, Frame& frame) {
    // What Open read stays: the file is read again for the loader alone.
    if (path.IsEmpty() && !memory_.empty()) {
        return load_memory(reader, memory_.data(), memory_.size()) ? read_frame(reader, frame)
                                                                   : nullptr;
    }
    return load(reader, path) ? read_frame(reader, frame) : nullptr;
}

const CQB_VemoDigiContents& CQB_VemoDigiFile::GetContents(int item) const {
    if (item >= 0 && static_cast<std::size_t>(item) < record_.items.size()) {
        return record_.items[static_cast<std::size_t>(item)];
    }
    return record_.contents;
}

int CQB_VemoDigiFile::CountDesigns() const {
    if (!open_) {
        return 0;
    }
    return IsBundle() ? static_cast<int>(record_.items.size()) : 1;
}

int CQB_VemoDigiFile::CountObjects(int item) const {
    return open_ ? static_cast<int>(GetContents(item).parts.size()) : 0;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadObjects(const CQB_FilePath& path) {
    CQB_XmlReader reader;
    if (!load(reader, path)) {
        return nullptr;
    }
    Frame frame;
    _xmlNode* root = read_frame(reader, frame);
    return root != nullptr ? build_parts(root, frame.version) : nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadObjectsFromMemory(const void* bytes,
                                                                        std::size_t size) {
    CQB_XmlReader reader;
    if (!load_memory(reader, bytes, size)) {
        return nullptr;
    }
    Frame frame;
    _xmlNode* root = read_frame(reader, frame);
    return root != nullptr ? build_parts(root, frame.version) : nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadItemObjects(int item,
                                                                  const CQB_FilePath& path) {
    CQB_XmlReader reader;
    Frame frame;
    _xmlNode* root = reload(reader, path, frame);
    _xmlNode* holder = found_or(
        item >= 0 ? contents_element(root, item) : nullptr, root,
        [this](const char* why) { fail(why); }, "the bundle has no such item");
    return holder != nullptr ? build_parts(holder, frame.version) : nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadPartObject(int index,
                                                                 const CQB_FilePath& path,
                                                                 bool name_only, int item) {
    CQB_XmlReader reader;
    Frame frame;
    _xmlNode* root = reload(reader, path, frame);
    if (root == nullptr) {
        return nullptr;
    }
    _xmlNode* holder = contents_element(root, item);
    const std::vector<_xmlNode*> parts =
        holder != nullptr ? part_elements(holder, frame.version) : std::vector<_xmlNode*>();
    if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) {
        fail("the design has no such part");
        return nullptr;
    }
    CQB_WString title;
    read_capped(parts[static_cast<std::size_t>(index)], "title", title);
    std::unique_ptr<CQB_VemoObject> part;
    if (name_only) {
        part = std::make_unique<CQB_VemoObjectGroup>();
        part->id = g_next_object_id++;
    } else {
        part = build(parts[static_cast<std::size_t>(index)]);
    }
    if (part != nullptr && !title.IsEmpty()) {
        part->name.Assign(title);
    }
    return part;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadVariantObjects(int index,
                                                                     const CQB_FilePath& path,
                                                                     int item) {
    CQB_XmlReader reader;
    Frame frame;
    _xmlNode* root = reload(reader, path, frame);
    _xmlNode* holder = contents_element(root, item);
    _xmlNode* group = holder != nullptr ? child_named(holder, "variants") : nullptr;
    _xmlNode* variant = found_or(
        group != nullptr && index >= 0
            ? child_named(group, "variant", static_cast<std::size_t>(index))
            : nullptr,
        root, [this](const char* why) { fail(why); }, "the mat template has no such variant");
    return variant != nullptr ? build(variant) : nullptr;
}

std::unique_ptr<CQB_Image> CQB_VemoDigiFile::LoadPreview(int item) const {
    const std::vector<std::uint8_t>& png = GetContents(item).preview_png;
    if (png.empty()) {
        return item < 0 && record_.kind == CQB_VemoDigiFileKind::kPattern ? LoadPicture() : nullptr;
    }
    auto image = std::make_unique<CQB_Image>();
    return DecodePngToImage(*image, png.data(), png.size()) ? std::move(image) : nullptr;
}

std::unique_ptr<CQB_Image> CQB_VemoDigiFile::LoadPicture() const {
    if (record_.picture.empty()) {
        return nullptr;
    }
    if (record_.picture_type == "jpeg") {
        auto image = std::make_unique<CQB_ImageJpg>();
        if (!DecodeJpegToImage(*image, record_.picture.data(), record_.picture.size())) {
            return nullptr;
        }
        return image;
    }
    auto image = std::make_unique<CQB_Image>();
    if (!DecodePngToImage(*image, record_.picture.data(), record_.picture.size())) {
        return nullptr;
    }
    return image;
}

bool CQB_VemoDigiFile::WriteInstructions(const CQB_FilePath& path, const CQB_FilePath& folder) {
    CQB_XmlReader reader;
    Frame frame;
    _xmlNode* root = reload(reader, path, frame);
    if (root == nullptr) {
        return false;
    }
    if (frame.record.pages.empty()) {
        return fail("the design has no instructions");
    }
    if (folder.IsEmpty() || !tarnix::platform::is_directory(folder.GetPathUtf8())) {
        return fail("the instructions folder does not exist");
    }
    // Every page is read before the folder is touched: a bad one leaves it as it was.
    std::vector<CQB_VemoDigiPage> pages;
    for (_xmlNode* element : children_named(child_named(root, "instructions"), "page")) {
        CQB_VemoDigiPage page;
        xml_attribute(element, "name", page.name);
        if (const char* why = read_page(element, &page.bytes)) {
            return fail(why);
        }
        pages.push_back(std::move(page));
    }
    // Pages of a design shown before are cleared, or its pages would mix with these.
    for (const std::string& name : pages_written_before(folder)) {
        tarnix::platform::delete_file(page_path(folder, name));
    }
    std::string list;
    bool written = true;
    for (const CQB_VemoDigiPage& page : pages) {
        written = tarnix::platform::replace_file_atomically(page_path(folder, page.name),
                                                            page.bytes.data(), page.bytes.size()) &&
                  written;
        list += page.name + "\n";
    }
    written = tarnix::platform::replace_file_atomically(page_path(folder, kPageListName),
                                                        list.data(), list.size()) &&
              written;
    return written || fail("an instruction page cannot be written");
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::build_parts(_xmlNode* holder,
                                                              std::int32_t version) {
    const std::vector<_xmlNode*> parts = part_elements(holder, version);
    if (parts.empty()) {
        fail("the design file has no design");
        return nullptr;
    }
    if (parts.size() == 1) {
        return build(parts.front());
    }
    auto all = std::make_unique<CQB_VemoObjectGroup>();
    for (_xmlNode* element : parts) {
        std::unique_ptr<CQB_VemoObject> part = build(element);
        if (part == nullptr) {
            return nullptr;
        }
        CQB_WString title;
        read_capped(element, "title", title);
        if (!title.IsEmpty()) {
            part->name.Assign(title);
        }
        all->AdoptChild(std::move(part));
    }
    all->UpdateBoundsFromChildren();
    all->id = g_next_object_id++;
    return all;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::build(_xmlNode* holder) {
    if (holder == nullptr) {
        return nullptr;
    }
    _xmlNode* element = xml_first_element(holder);
    if (!xml_is_element(element, "group")) {
        fail("the design holds no object group");
        return nullptr;
    }
    CQB_VemoPlyxV5 plyx;
    std::unique_ptr<CQB_VemoObject> group =
        plyx.ReadObjectElement(xml_element_name(element), element);
    if (group == nullptr || group->GetKind() != kKindGroup) {
        fail("the design's object group cannot be read");
        return nullptr;
    }
    // As after a project page is read: the stored matrices are applied to the paths, so the
    // design has its size and place.
    group->TransformPaths(CQB_Matrix3x3{}, 0);
    group->UpdateBoundsFromChildren();
    give_fresh_ids(*group);
    return group;
}

bool CQB_VemoDigiFile::Write(const CQB_FilePath& path, const CQB_VemoDigiFileHeader& header,
                             CQB_VemoObject& group) {
    CQB_VemoDigiFileRecord record;
    record.contents.header = header;
    record.contents.parts.push_back(CQB_VemoDigiPart{CQB_WString(), &group});
    return Write(path, record);
}

bool CQB_VemoDigiFile::Write(const CQB_FilePath& path, const CQB_VemoDigiFileRecord& record) {
    if (path.IsEmpty() || !writable(record)) {
        return false;
    }
    tarnix::formats::ProjectFileWriter writer;
    if (!writer.Open(path.GetPathUtf8())) {
        return false;
    }
    const CQB_VemoDigiFileHeader& header = record.contents.header;
    writer.Start();
    writer.WriteRaw("<tarnix_design version=\"").WriteInt32(kFormatVersion);
    writer.WriteRaw("\" kind=\"").WriteRaw(kKindWords[static_cast<int>(record.kind)]);
    writer.WriteRaw("\">\n");
    write_text(writer, "<header title=\"", header.title);
    write_text(writer, "\" artist=\"", header.artist);
    write_text(writer, "\" category=\"", header.category);
    write_text(writer, "\" description=\"", header.description);
    writer.WriteRaw("\" file_id=\"").WriteInt32(header.file_id);
    writer.WriteRaw("\" flags=\"").WriteUInt32(header.flags);
    writer.WriteRaw("\" read_only=\"").WriteBool(header.read_only);
    writer.WriteRaw("\" second_version=\"").WriteBool(header.second_version);
    writer.WriteRaw("\">\n");
    for (const CQB_WString& keyword : header.keywords) {
        write_text(writer, "<kw val=\"", keyword);
        writer.WriteRaw("\" />\n");
    }
    writer.WriteRaw("</header>\n");
    write_contents(writer, record.contents);
    for (const CQB_VemoDigiContents& item : record.items) {
        write_text(writer, "<item title=\"", item.header.title);
        writer.WriteRaw("\" id=\"").WriteInt32(item.header.file_id);
        writer.WriteRaw("\" flags=\"").WriteUInt32(item.header.flags);
        writer.WriteRaw("\">\n");
        write_contents(writer, item);
        writer.WriteRaw("</item>\n");
    }
    if (!record.picture.empty()) {
        write_payload(writer, "picture", record.picture, "type", record.picture_type);
    }
    if (!record.pages.empty()) {
        writer.WriteRaw("<instructions>\n");
        for (const CQB_VemoDigiPage& page : record.pages) {
            write_payload(writer, "page", page.bytes, "name", page.name);
        }
        writer.WriteRaw("</instructions>\n");
    }
    writer.WriteRaw("</tarnix_design>\n");
    return writer.Commit();
}
