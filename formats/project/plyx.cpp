// The project version base: working data, probe, sibling repair, spool data, help reading,
// version dispatch by extension and the reader and writer facades.
#include "formats/project/plyx.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/draw/image.h"
#include "core/streams/bit_reader.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_sax_reader.h"
#include "core/xml/xml_writer.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/fills/image_cache.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "formats/legacy/v1/plyx_v1.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_v5.h"
#include "geometry/path/path_node.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/text_case.h"

namespace {

const CQB_VemoRegMarksAccess* g_regmarks_access = nullptr;
const CQB_VemoMaterialPresetAccess* g_preset_access = nullptr;

// Versions 1 to 4 are read by their classes; version 1 has no writer, and version 3 writes
// the version-3 layout.
std::unique_ptr<CQB_VemoPlyx> make_legacy(std::int32_t version, bool for_save) {
    switch (version) {
    case 4:
        return std::make_unique<CQB_VemoPlyxV4>();
    case 2:
        return std::make_unique<CQB_VemoPlyxV2>();
    case 1:
        return std::make_unique<CQB_VemoPlyxV1>();
    default: {
        auto v3 = std::make_unique<CQB_VemoPlyxV3>();
        // The version-3 mode: a save writes "vemo3_data".
        v3->layout3 = true;
        return v3;
    }
    }
}

std::wstring lower_extension(const CQB_FilePath& path) {
    const std::wstring name = path.GetFileName(0);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos) {
        return {};
    }
    return tarnix::platform::lower_case(name.substr(dot + 1));
}

// The file version an extension is read or written as.
struct ExtensionVersion {
    const wchar_t* extension;
    std::int32_t version;
};
constexpr ExtensionVersion kLoadVersions[] = {
    {L"plyx4", 4}, {L"tx4", 4},   {L"plyx6", 6}, {L"tx6", 6},  {L"plyx5", 5},
    {L"tx5", 5},   {L"plyx3", 3}, {L"plyx2", 2}, {L"plyx", 1},
};
constexpr ExtensionVersion kSaveVersions[] = {
    {L"plyx4", 4}, {L"tx4", 4},   {L"plyx5", 5},  {L"tx5", 5},
    {L"plyx3", 3}, {L"plyx2", 2}, {L"vstate", 5},
};

template <std::size_t N>
std::int32_t version_of(const CQB_FilePath& path, const ExtensionVersion (&table)[N],
                        std::int32_t otherwise) {
    const std::wstring ext = lower_extension(path);
    for (const ExtensionVersion& entry : table) {
        if (ext == entry.extension) {
            return entry.version;
        }
    }
    return otherwise;
}

std::unique_ptr<CQB_VemoPlyx> make_version(std::int32_t version, bool for_save) {
    if (version == 6) {
        return std::make_unique<CQB_VemoPlyxV6>();
    }
    if (version == 5) {
        return std::make_unique<CQB_VemoPlyxV5>();
    }
    return make_legacy(version, for_save);
}

// Leading decimal digits; 0 when there are none.
std::int32_t leading_decimal(const char* text) {
    std::int64_t value = 0;
    for (const char* p = text; p != nullptr && *p >= '0' && *p <= '9'; ++p) {
        value = std::min<std::int64_t>(value * 10 + (*p - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(value);
}

// The probe's expat session: the root element's attributes, and a refusal of entity
// declarations and internal DTD subsets.
struct ProbeSession {
    CQB_VemoPlyx* plyx = nullptr;
    XML_Parser parser = nullptr;
    bool refused = false;
};

void XMLCALL probe_start(void* user, const XML_Char* name, const XML_Char** attributes) {
    auto* session = static_cast<ProbeSession*>(user);
    session->plyx->ReadRootAttributes(name, attributes);
}

void XMLCALL probe_end(void*, const XML_Char*) {}

void XMLCALL probe_doctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*,
                           int has_internal_subset) {
    auto* session = static_cast<ProbeSession*>(user);
    if (has_internal_subset != 0) {
        session->refused = true;
        XML_StopParser(session->parser, XML_FALSE);
    }
}

void XMLCALL probe_entity(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*) {
    auto* session = static_cast<ProbeSession*>(user);
    session->refused = true;
    XML_StopParser(session->parser, XML_FALSE);
}

// One line of at most 511 bytes, its line feed included, from `bytes` at `pos`.
bool take_line(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t& pos,
               std::string& line) {
    line.clear();
    while (pos < size && line.size() < 511) {
        const char c = static_cast<char>(bytes[pos++]);
        line.push_back(c);
        if (c == '\n') {
            break;
        }
    }
    return !line.empty();
}

// The first element of that name in the file, read by the streaming reader; null when the file
// does not open or has none. The element lives as long as the reader.
CQB_XmlSaxElement* find_first(CQB_XmlReaderSAX& reader, const CQB_FilePath& path,
                              const char* name) {
    if (!reader.OpenFile(path)) {
        return nullptr;
    }
    while (CQB_XmlSaxElement* element = reader.NextElement()) {
        if (element->GetName().EqualsAnsi(name)) {
            return element;
        }
    }
    return nullptr;
}

bool set_utf8(CQB_WString& out, const char* text) {
    if (text == nullptr) {
        return false;
    }
    if (!out.SetUtf8(text)) {
        out.Set(L"");
    }
    return true;
}

}  // namespace

void SetRegMarksAccess(const CQB_VemoRegMarksAccess* access) {
    g_regmarks_access = access;
}

const CQB_VemoRegMarksAccess* GetRegMarksAccess() {
    return g_regmarks_access;
}

void SetMaterialPresetAccess(const CQB_VemoMaterialPresetAccess* access) {
    g_preset_access = access;
}

const CQB_VemoMaterialPresetAccess* GetMaterialPresetAccess() {
    return g_preset_access;
}

bool CQB_VemoPlyxData::NoteMissingFont(const CQB_WString& name) {
    if (name.IsEmpty()) {
        return false;
    }
    return missing_fonts.insert(name.ToStdWString()).second;
}

void CQB_VemoPlyxData::NoteMissingImage(const CQB_FilePath& name, CQB_VemoObject* image) {
    auto& entry = missing_images[name.Text()];
    if (entry == nullptr) {
        entry = std::make_unique<CQB_VemoPlyxMissingImage>();
        entry->path.Assign(name);
    }
    entry->objects.push_back(image);
}

void CQB_VemoPlyxData::AwaitSelection(std::int32_t id) {
    auto record = std::make_unique<CQB_VemoPlyxSelectionRecord>();
    record->id = id;
    selection_records.push_back(std::move(record));
    awaited_ids.push_back(id);
}

void CQB_VemoPlyxLinkTable::ResolveObject(CQB_VemoObject* object) {
    if (object == nullptr) {
        return;
    }
    const auto id = static_cast<std::int32_t>(object->GetId());
    auto awaited = std::find(data_.awaited_ids.begin(), data_.awaited_ids.end(), id);
    if (awaited == data_.awaited_ids.end()) {
        return;
    }
    for (auto& record : data_.selection_records) {
        if (record->id == id && record->object == nullptr) {
            record->object = object;
            break;
        }
    }
    data_.awaited_ids.erase(awaited);
}

void CQB_VemoPlyxData::SelectLoadedObjects(CQB_VemoSelectionList& list) {
    list.Clear();
    // The live path: the selected flag spreads to descendants exactly as in an edit, so a page
    // read back from an undo snapshot saves as it did before.
    for (const auto& record : selection_records) {
        list.Add(record->object, false, false);
    }
    selection_records.clear();
    awaited_ids.clear();
}

void CQB_VemoPlyxData::ForgetObject(CQB_VemoObject* object) {
    for (auto it = object_ids.begin(); it != object_ids.end(); ++it) {
        if (it->second == object) {
            object_ids.erase(it);
            return;
        }
    }
}

void CQB_VemoPlyxData::ForgetDroppedTree(CQB_VemoObject* object) {
    if (object == nullptr || missing_images.empty()) {
        return;
    }
    for (auto& [name, entry] : missing_images) {
        auto& list = entry->objects;
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
    }
    for (const auto& child : object->children) {
        ForgetDroppedTree(child.get());
    }
}

bool CQB_VemoPlyxData::AcceptsWorkingPath(const CQB_FilePath& path) const {
    if (!internal_read || path.IsEmpty() ||
        !tarnix::document::is_working_file_name(path.GetFileName())) {
        return false;
    }
    return tarnix::document::inside_assets_folder(path) ||
           (!recovered_assets.IsEmpty() && tarnix::document::inside_folder(path, recovered_assets));
}

CQB_VemoPlyx::CQB_VemoPlyx() = default;
CQB_VemoPlyx::~CQB_VemoPlyx() = default;

bool CQB_VemoPlyx::Load(const CQB_FilePath&, CQB_VemoDocument*, std::uint32_t) {
    return false;
}

bool CQB_VemoPlyx::Save(const CQB_FilePath&, CQB_VemoDocument*, std::uint32_t) {
    return true;
}

bool CQB_VemoPlyx::ProbeFile(const CQB_FilePath& path) {
    constexpr std::size_t kPiece = 256;
    root_seen = false;
    if (path.IsEmpty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    ProbeSession session;
    session.plyx = this;
    session.parser = XML_ParserCreate(nullptr);
    if (session.parser == nullptr) {
        std::fclose(file);
        return false;
    }
    XML_SetUserData(session.parser, &session);
    XML_SetElementHandler(session.parser, probe_start, probe_end);
    XML_SetStartDoctypeDeclHandler(session.parser, probe_doctype);
    XML_SetEntityDeclHandler(session.parser, probe_entity);
    XML_SetParamEntityParsing(session.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    char piece[kPiece];
    bool answer = false;
    for (;;) {
        const std::size_t n = std::fread(piece, 1, kPiece, file);
        const bool final = n < kPiece;
        const XML_Status status =
            XML_Parse(session.parser, piece, static_cast<int>(n), final ? XML_TRUE : XML_FALSE);
        if (status == XML_STATUS_ERROR || session.refused) {
            answer = false;
            break;
        }
        if (final || root_seen) {
            answer = root_seen;
            break;
        }
    }
    XML_ParserFree(session.parser);
    std::fclose(file);
    return answer;
}

void CQB_VemoPlyx::ReadRootAttributes(const char* name, const char** attributes) {
    if (name == nullptr || std::strcmp(name, "korrand") != 0) {
        return;
    }
    for (const char** a = attributes; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
        if (std::strcmp(a[0], "version_major") == 0) {
            file_version_major = leading_decimal(a[1]);
            if (file_version_major == 1) {
                product_code = 2698;
            } else if (file_version_major == 2) {
                product_code = 2798;
            } else if (file_version_major == 3) {
                product_code = 2898;
            }
        } else if (std::strcmp(a[0], "version_minor") == 0) {
            file_version_minor = leading_decimal(a[1]);
        } else if (std::strcmp(a[0], "product") == 0) {
            if (std::strcmp(a[1], "pellum") == 0) {
                product_code = kProductPellum;
            } else if (std::strcmp(a[1], "pellumlt") == 0) {
                product_code = kProductPellumLt;
            } else if (std::strcmp(a[1], "pellumsu") == 0) {
                product_code = kProductPellumSu;
            }
        }
    }
    root_seen = true;
}

bool CQB_VemoPlyx::ConvertSiblingProductFile(const CQB_FilePath& path) {
    if (path.IsEmpty()) {
        return false;
    }
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size);
    if (!bytes) {
        return false;
    }
    std::uint32_t pos = 0;
    std::string first;
    std::string second;
    if (!take_line(bytes.get(), size, pos, first) || !take_line(bytes.get(), size, pos, second) ||
        second.find("\"pellum\"\"") == std::string::npos) {
        return false;
    }
    std::string repaired = "<xml version=\"1.0\">\n";
    repaired += "<korrand version_major=\"1\" version_minor=\"0\" product=\"pellum\">\n";
    repaired.append(reinterpret_cast<const char*>(bytes.get()) + pos, size - pos);
    return tarnix::platform::replace_file_atomically(path.GetPathUtf8(), repaired.data(),
                                                     repaired.size());
}

void CQB_VemoPlyx::WriteSpoolData(const CQB_VemoDocument& document, CQB_XmlWriter& writer) {
    CQB_WString cutter_name;
    CQB_WString model_name;
    const tarnix::document::CutterQueries* queries = tarnix::document::cutter_queries();
    if (CQB_VemoCutter* cutter = GetActiveCutter(); cutter != nullptr && queries != nullptr) {
        queries->GetName(*cutter, cutter_name);
        if (!queries->GetModelName(*cutter, model_name)) {
            model_name.Set(L"");
        }
    }
    const CQB_VemoRegMarksAccess* access = GetRegMarksAccess();
    const bool has_layout = document.regmarks != nullptr && access != nullptr;
    writer.WriteRaw("<spool_data name=\"");
    if (!document.pages.empty() && document.pages.front() != nullptr) {
        writer.WriteEscapedString(document.pages.front()->name);
    }
    writer.WriteRaw("\" app=\"");
    writer.WriteEscapedString(document.application_text);
    writer.WriteRaw("\" directcut=\"");
    writer.WriteBool(document.direct_cut != 0);
    if (has_layout) {
        const CQB_VemoRegMarksAccess::Values v = access->GetValues(*document.regmarks);
        writer.WriteRaw("\" directcut_regmark_l=\"").WriteDouble(v.left);
        writer.WriteRaw("\" directcut_regmark_t=\"").WriteDouble(v.top);
        writer.WriteRaw("\" directcut_regmark_r=\"").WriteDouble(v.right);
        writer.WriteRaw("\" directcut_regmark_b=\"").WriteDouble(v.bottom);
        writer.WriteRaw("\" directcut_regmark_segx=\"").WriteBool(v.segments_x);
        writer.WriteRaw("\" directcut_regmark_segx_step=\"").WriteDouble(v.segment_x_step);
        writer.WriteRaw("\" directcut_regmark_segy=\"").WriteBool(v.segments_y);
        writer.WriteRaw("\" directcut_regmark_segy_step=\"").WriteDouble(v.segment_y_step);
    }
    writer.WriteRaw("\" regmark=\"");
    writer.WriteBool(has_layout);
    writer.WriteRaw("\" cutter=\"");
    writer.WriteEscapedString(cutter_name);
    writer.WriteRaw("\" model=\"");
    writer.WriteEscapedString(model_name);
    writer.WriteRaw("\" />\n");
}

bool CQB_VemoPlyx::ReadPreviewImage(const CQB_FilePath& path, CQB_Image& image) {
    CQB_XmlReaderSAX reader;
    const CQB_XmlSaxElement* element = find_first(reader, path, "preview");
    if (element == nullptr) {
        return false;
    }
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> png = element->GetDataAttribute(size);
    return png != nullptr && DecodePngToImage(image, png.get(), size);
}

bool CQB_VemoPlyx::ReadSpoolData(const CQB_FilePath& path, CQB_VemoSpoolData& spool) {
    CQB_XmlReaderSAX reader;
    const CQB_XmlSaxElement* element = find_first(reader, path, "spool_data");
    if (element == nullptr) {
        return false;
    }
    if (const char* v = element->FindAttribute("regmark")) {
        spool.registration_marks = std::strcmp(v, "true") == 0;
    }
    if (!set_utf8(spool.name, element->FindAttribute("name")) ||
        !set_utf8(spool.cutter, element->FindAttribute("cutter")) ||
        !set_utf8(spool.model, element->FindAttribute("model")) ||
        !set_utf8(spool.application, element->FindAttribute("app"))) {
        return false;
    }
    auto is_true = [](const char* v) { return v != nullptr && strcasecmp(v, "true") == 0; };
    if (const char* v = element->FindAttribute("directcut")) {
        spool.direct_cut = is_true(v);
    }
    spool.direct_cut_marks_valid = false;
    const char* const margin_names[] = {"directcut_regmark_l", "directcut_regmark_r",
                                        "directcut_regmark_t", "directcut_regmark_b"};
    double* const margins[] = {&spool.left, &spool.right, &spool.top, &spool.bottom};
    int read = 0;
    for (; read < 4; ++read) {
        const char* v = element->FindAttribute(margin_names[read]);
        if (v == nullptr) {
            break;
        }
        *margins[read] = static_cast<float>(tarnix::core::parse_double(v));
    }
    if (read == 4) {
        spool.direct_cut_marks_valid = spool.direct_cut;
    }
    spool.segments_x = is_true(element->FindAttribute("directcut_regmark_segx"));
    if (const char* v = element->FindAttribute("directcut_regmark_segx_step")) {
        spool.segment_x_step = tarnix::core::parse_double(v);
    }
    spool.segments_y = is_true(element->FindAttribute("directcut_regmark_segy"));
    if (const char* v = element->FindAttribute("directcut_regmark_segy_step")) {
        spool.segment_y_step = tarnix::core::parse_double(v);
    }
    return true;
}

bool CQB_VemoPlyx::ReadHelp(const CQB_FilePath& path, const CQB_FilePath& folder,
                            CQB_VemoProjectInfo& info) {
    CQB_XmlReaderSAX reader;
    const CQB_XmlSaxElement* element = find_first(reader, path, "project_help");
    if (element == nullptr) {
        return false;
    }
    const char* type = element->FindAttribute("type");
    if (type != nullptr && std::strcmp(type, "text") == 0) {
        info.help_type = CQB_VemoProjectInfo::kHelpText;
        if (set_utf8(info.help_text, element->FindAttribute("txt"))) {
            info.ExportHelp(folder);
        }
    } else if (type != nullptr && std::strcmp(type, "html") == 0) {
        info.help_type = CQB_VemoProjectInfo::kHelpHtml;
        std::uint32_t size = 0;
        std::unique_ptr<std::uint8_t[]> package = element->GetDataAttribute(size);
        if (package) {
            CQB_BitReaderLittleEndian bits;
            if (bits.OpenMemory(package.get(), size, CQB_BitReader::kBorrowed)) {
                info.UnpackHelpFiles(bits, folder);
            }
        }
    }
    return true;
}

void CQB_VemoPlyx::WriteProjectNotes(const CQB_VemoProjectInfo&, CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadProjectNotes(CQB_VemoProjectInfo&, _xmlNode*) {
    return false;
}
void CQB_VemoPlyx::WriteProjectHelp(const CQB_VemoProjectInfo&, CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadProjectHelp(CQB_VemoProjectInfo&, _xmlNode*) {
    return false;
}
void CQB_VemoPlyx::WriteHeader(CQB_VemoDocument&, CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadHeader(CQB_VemoDocument&, _xmlNode*) {
    return false;
}
bool CQB_VemoPlyx::ReadPages(CQB_VemoDocument&, _xmlNode*) {
    return false;
}
void CQB_VemoPlyx::WritePage(CQB_VemoPage&, CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadPage(CQB_VemoPage&, _xmlNode*) {
    return false;
}
void CQB_VemoPlyx::WriteSelection(CQB_VemoPage&, CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadSelection(CQB_VemoPage&, _xmlNode*) {
    return false;
}
void CQB_VemoPlyx::WriteObject(CQB_VemoObject&, CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadObjects(CQB_VemoObject&, _xmlNode*) {
    return false;
}
void CQB_VemoPlyx::WriteLayerPresets(CQB_XmlWriter&) {}
bool CQB_VemoPlyx::ReadLayerPresets(_xmlNode*) {
    return true;
}
bool CQB_VemoPlyx::ReadOutlinePath(CQB_VemoObject&, _xmlNode*, std::uint32_t) {
    return false;
}
std::unique_ptr<CQB_VemoPathNode> CQB_VemoPlyx::ReadOutlinePoint(CQB_VemoObject&, _xmlNode*,
                                                                 std::uint32_t, std::uint32_t,
                                                                 std::uint32_t) {
    return nullptr;
}

_xmlNode* CQB_VemoPlyx::ParseProjectTree(const CQB_FilePath& path, CQB_XmlReader& reader) {
    _xmlNode* wrapper = reader.Load(path) ? reader.GetRootElement() : nullptr;
    if (wrapper == nullptr || tarnix::core::xml_element_depth(wrapper) > kMaxElementDepth) {
        last_error = kPlyxUnreadable;
        return nullptr;
    }
    return wrapper;
}

std::unique_ptr<CQB_VemoPlyx> CreatePlyxVersionForLoad(const CQB_FilePath& path) {
    return make_version(version_of(path, kLoadVersions, 3), false);
}

std::unique_ptr<CQB_VemoPlyx> CreatePlyxVersionForSave(const CQB_FilePath& path) {
    const std::int32_t version = version_of(path, kSaveVersions, 0);
    return version != 0 ? make_version(version, true) : nullptr;
}

CQB_VemoPlyxReader::~CQB_VemoPlyxReader() = default;

CQB_VemoPlyx* CQB_VemoPlyxReader::fresh(const CQB_FilePath& path) {
    version_.reset();
    version_ = CreatePlyxVersionForLoad(path);
    return version_.get();
}

bool CQB_VemoPlyxReader::ProbeFile(const CQB_FilePath& path) {
    return fresh(path)->ProbeFile(path);
}

bool CQB_VemoPlyxReader::Load(const CQB_FilePath& path, CQB_VemoDocument* document,
                              std::uint32_t flags) {
    return fresh(path)->Load(path, document, flags);
}

bool CQB_VemoPlyxReader::ReadPreviewImage(const CQB_FilePath& path, CQB_Image& image) {
    return fresh(path)->ReadPreviewImage(path, image);
}

bool CQB_VemoPlyxReader::ReadSpoolData(const CQB_FilePath& path, CQB_VemoSpoolData& spool) {
    return fresh(path)->ReadSpoolData(path, spool);
}

CQB_VemoPlyxWriter::~CQB_VemoPlyxWriter() = default;

bool CQB_VemoPlyxWriter::Save(const CQB_FilePath& path, CQB_VemoDocument* document,
                              std::uint32_t flags) {
    version_.reset();
    version_ = CreatePlyxVersionForSave(path);
    return version_ != nullptr && version_->Save(path, document, flags);
}
