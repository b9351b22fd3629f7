// Pen sets: reading and writing ".pens" files, pen look-ups and the registry of pen-set lists.
#include "document/fills/pen_set.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "document/fills/store_files.h"

std::int32_t g_next_pen_set_id = 0;
std::vector<std::unique_ptr<CQB_VemoPenSetList>> g_pen_set_lists;

namespace {

// Distance a list starts from when it walks every set.
constexpr std::int32_t kListStartDistance = 999999;

std::int32_t channel_distance(std::uint32_t a, std::uint32_t b) {
    std::int32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        sum += std::abs(static_cast<std::int32_t>((a >> shift) & 0xFF) -
                        static_cast<std::int32_t>((b >> shift) & 0xFF));
    }
    return sum;
}

bool same_components(const CQB_Color& a, const CQB_Color& b) {
    if (a.model != b.model) {
        return false;
    }
    if (a.model == CQB_Color::kModelCmyk) {
        if (a.cyan != b.cyan || a.magenta != b.magenta || a.yellow != b.yellow ||
            a.black != b.black) {
            return false;
        }
    } else if (a.model == CQB_Color::kModelRgb) {
        if (a.red != b.red || a.green != b.green || a.blue != b.blue) {
            return false;
        }
    }
    return a.alpha == b.alpha;
}

}  // namespace

CQB_VemoPenSet::CQB_VemoPenSet() : set_id(++g_next_pen_set_id) {}

CQB_VemoPenSet::~CQB_VemoPenSet() = default;

bool CQB_VemoPenSet::LoadFile(const CQB_FilePath& path) {
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size);
    if (!bytes || !tarnix::document::read_pen_set(bytes.get(), size, *this)) {
        return false;
    }
    file_path.Assign(path);
    return true;
}

void CQB_VemoPenSet::ReadXml(const CQB_XmlNode& node) {
    xmlNodePtr element = node.GetNode();
    if (element == nullptr) {
        return;
    }
    tarnix::core::xml_attribute(element, "name", name);
    if (xmlNodePtr attr = tarnix::core::xml_attribute_node(element, "lock")) {
        locked = CQB_XmlNode(attr).GetBool() ? 1 : 0;
    }
    for (xmlNodePtr child = xmlFirstElementChild(element); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (!tarnix::core::xml_is_element(child, "pen")) {
            continue;
        }
        if (pens.size() >= kMaxFilePens) {
            break;
        }
        auto pen = std::make_unique<CQB_VemoPen>();
        pen->ReadXml(CQB_XmlNode(child));
        AddPen(std::move(pen));
    }
}

bool CQB_VemoPenSet::WriteXml(const CQB_FilePath* path) {
    return tarnix::document::write_store_file(path, file_path, [this](CQB_XmlWriterMemory& writer) {
        writer.WriteRaw("<pen_set name=\"");
        writer.WriteEscapedString(name);
        writer.WriteRaw("\" lock=\"");
        writer.WriteBool(locked != 0);
        writer.WriteRaw("\" >\n");
        for (const auto& pen : pens) {
            pen->WriteXml(writer);
        }
        writer.WriteRaw("</pen_set>\n");
    });
}

bool CQB_VemoPenSet::AddPen(std::unique_ptr<CQB_VemoPen> pen) {
    if (!pen) {
        return false;
    }
    pen->set_id = set_id;
    pen->set_name.Assign(name);
    pens.push_back(std::move(pen));
    return true;
}

bool CQB_VemoPenSet::RemovePen(std::int32_t pen_id) {
    for (auto it = pens.begin(); it != pens.end(); ++it) {
        if ((*it)->pen_id == pen_id) {
            pens.erase(it);
            return true;
        }
    }
    return false;
}

CQB_VemoPen* CQB_VemoPenSet::FindPen(const CQB_Color& color, const CQB_WString& pen_name) const {
    for (const auto& pen : pens) {
        if (same_components(pen->color, color) && pen->name.Equals(pen_name.c_str(), true)) {
            return pen.get();
        }
    }
    return nullptr;
}

CQB_VemoPen* CQB_VemoPenSet::FindClosestPen(const CQB_Color& color, std::int32_t* distance) const {
    CQB_Color wanted = color;
    const std::uint32_t target = wanted.ToColorRef();
    CQB_VemoPen* result = nullptr;
    std::int32_t best = kNoPenDistance;
    for (const auto& pen : pens) {
        CQB_Color pen_color = pen->color;
        const std::int32_t d = channel_distance(pen_color.ToColorRef(), target);
        if (d < best) {
            best = d;
            result = pen.get();
            if (d == 0) {
                break;
            }
        }
    }
    if (distance != nullptr) {
        *distance = best;
    }
    return result;
}

void CQB_VemoPenSet::DeleteSet(std::unique_ptr<CQB_VemoPenSet> set) {
    set.reset();
}

CQB_VemoPenSetList::CQB_VemoPenSetList() {
    folder.SetInTempFolder(L"vemopen", true);
}

CQB_VemoPenSetList::~CQB_VemoPenSetList() = default;

bool CQB_VemoPenSetList::LoadFolder(const CQB_FilePath& from) {
    tarnix::document::for_each_store_file(
        from, tarnix::document::kPenSetFileExtension, [&](const CQB_FilePath& entry) {
            auto set = std::make_unique<CQB_VemoPenSet>();
            if (!set->LoadFile(entry)) {
                return;
            }
            if (set->name.Equals(tarnix::document::kStandardPenSetName, true)) {
                default_set = set.get();
            }
            sets.push_back(std::move(set));
        });
    return true;
}

bool CQB_VemoPenSetList::AddOtherPen(CQB_VemoPen* pen) {
    if (pen == nullptr) {
        return false;
    }
    if (default_set == nullptr) {
        auto other = std::make_unique<CQB_VemoPenSet>();
        other->name.Set(tarnix::document::kOtherPenSetName);
        default_set = other.get();
        sets.push_back(std::move(other));
    }
    auto copy = std::make_unique<CQB_VemoPen>();
    pen->pen_id = copy->pen_id;
    pen->set_id = default_set->set_id;
    copy->Assign(*pen);
    return default_set->AddPen(std::move(copy));
}

CQB_VemoPen* CQB_VemoPenSetList::FindClosestPen(const CQB_Color& color) const {
    if (default_set != nullptr) {
        if (CQB_VemoPen* pen = default_set->FindClosestPen(color, nullptr)) {
            return pen;
        }
    }
    CQB_VemoPen* result = nullptr;
    std::int32_t best = kListStartDistance;
    for (const auto& set : sets) {
        std::int32_t d = 0;
        CQB_VemoPen* pen = set->FindClosestPen(color, &d);
        if (pen != nullptr && d < best) {
            best = d;
            result = pen;
            if (d == 0) {
                break;
            }
        }
    }
    return result;
}

void CQB_VemoPenSetList::Clear() {
    default_set = nullptr;
    sets.clear();
}

bool CQB_VemoPenSetList::new_set_path(const CQB_WString& set_name, CQB_FilePath& path) const {
    const std::wstring name = set_name.ToStdWString();
    for (int n = 1; n <= kMaxSetFileTries; ++n) {
        const std::wstring tried = n == 1 ? name : name + L" (" + std::to_wstring(n) + L")";
        CQB_FilePath candidate;
        if (!tarnix::document::store_file_path(folder, tried,
                                               tarnix::document::kPenSetFileExtension, candidate)) {
            return false;
        }
        // A set not written yet may hold the path too.
        const bool held = std::any_of(sets.begin(), sets.end(), [&](const auto& set) {
            return set && set->file_path.IsSamePath(candidate);
        });
        if (!held && !candidate.Exists()) {
            path = candidate;
            return true;
        }
    }
    return false;
}

CQB_VemoPenSetList* CreatePenSetList() {
    if (GetFreePenSetList() != nullptr) {
        return nullptr;
    }
    g_pen_set_lists.push_back(std::make_unique<CQB_VemoPenSetList>());
    return g_pen_set_lists.back().get();
}

CQB_VemoPenSetList* GetFreePenSetList() {
    for (const auto& list : g_pen_set_lists) {
        if (list->in_use == 0) {
            return list.get();
        }
    }
    return nullptr;
}

void FreePenSetLists() {
    for (const auto& list : g_pen_set_lists) {
        list->Clear();
    }
    g_pen_set_lists.clear();
}

namespace tarnix::document {

bool read_pen_set(const void* bytes, std::size_t size, CQB_VemoPenSet& set) {
    CQB_XmlReader reader;
    xmlNodePtr root = tarnix::core::xml_load_root(reader, bytes, size);
    if (root == nullptr) {
        return false;
    }
    for (xmlNodePtr element = xmlFirstElementChild(root); element != nullptr;
         element = xmlNextElementSibling(element)) {
        if (tarnix::core::xml_is_element(element, "pen_set")) {
            set.ReadXml(CQB_XmlNode(element));
        }
    }
    return true;
}

void use_pen_set_lists_for_closest_pen() {
    set_closest_pen_finder([](const CQB_Color& color) -> const CQB_VemoPen* {
        const CQB_VemoPenSetList* list = GetFreePenSetList();
        return list != nullptr ? list->FindClosestPen(color) : nullptr;
    });
}

}  // namespace tarnix::document
