// Native design files: the frame and header written and read here, the group by the project
// files' object writer and reader.
#include "formats/design/design_file.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "document/objects/object.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "platform/sys/files.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kRootName = "tarnix_design";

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

_xmlNode* CQB_VemoDigiFile::read_frame(CQB_XmlReader& reader) {
    open_ = false;
    header_ = CQB_VemoDigiFileHeader();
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
    _xmlNode* header = nullptr;
    _xmlNode* design = nullptr;
    for (_xmlNode* child = xml_first_element(root); child != nullptr;
         child = xml_next_element(child)) {
        if (header == nullptr && xml_is_element(child, "header")) {
            header = child;
        } else if (design == nullptr && xml_is_element(child, "design")) {
            design = child;
        }
    }
    if (header == nullptr) {
        fail("the design file has no header");
        return nullptr;
    }
    if (design == nullptr) {
        fail("the design file has no design");
        return nullptr;
    }
    read_capped(header, "title", header_.title);
    read_capped(header, "artist", header_.artist);
    read_capped(header, "category", header_.category);
    read_capped(header, "description", header_.description);
    read_int(header, "file_id", header_.file_id);
    read_uint(header, "flags", header_.flags);
    read_bool(header, "read_only", header_.read_only);
    read_bool(header, "second_version", header_.second_version);
    for (_xmlNode* kw = xml_first_element(header);
         kw != nullptr && header_.keywords.size() < kMaxKeywords; kw = xml_next_element(kw)) {
        CQB_WString word;
        if (xml_is_element(kw, "kw")) {
            read_capped(kw, "val", word);
            if (!word.IsEmpty()) {
                header_.keywords.push_back(word);
            }
        }
    }
    open_ = true;
    error_.clear();
    return design;
}

bool CQB_VemoDigiFile::Open(const CQB_FilePath& path) {
    CQB_XmlReader reader;
    open_ = false;
    return load(reader, path) && read_frame(reader) != nullptr;
}

bool CQB_VemoDigiFile::OpenMemory(const void* bytes, std::size_t size) {
    CQB_XmlReader reader;
    open_ = false;
    return load_memory(reader, bytes, size) && read_frame(reader) != nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadObjects(const CQB_FilePath& path) {
    CQB_XmlReader reader;
    if (!load(reader, path)) {
        return nullptr;
    }
    return build(read_frame(reader));
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::LoadObjectsFromMemory(const void* bytes,
                                                                        std::size_t size) {
    CQB_XmlReader reader;
    if (!load_memory(reader, bytes, size)) {
        return nullptr;
    }
    return build(read_frame(reader));
}

std::unique_ptr<CQB_VemoObject> CQB_VemoDigiFile::build(_xmlNode* design) {
    if (design == nullptr) {
        return nullptr;
    }
    _xmlNode* element = xml_first_element(design);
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
    if (path.IsEmpty() || group.GetKind() != kKindGroup) {
        return false;
    }
    tarnix::formats::ProjectFileWriter writer;
    if (!writer.Open(path.GetPathUtf8())) {
        return false;
    }
    writer.Start();
    writer.WriteRaw("<tarnix_design version=\"").WriteInt32(kFormatVersion).WriteRaw("\">\n");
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
    writer.WriteRaw("</header>\n<design>\n");
    // Pictures are embedded: a design file travels without the files it was made from.
    CQB_VemoPlyxV5 plyx;
    plyx.WriteObject(group, writer);
    writer.WriteRaw("</design>\n</tarnix_design>\n");
    return writer.Commit();
}
