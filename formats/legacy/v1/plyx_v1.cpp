// Project files of version 1: the file frame, the page of "cricut_data" converted from the
// legacy model, and the direct shape and glyph readers.
#include "formats/legacy/v1/plyx_v1.h"

#include <libxml/tree.h>

#include <cmath>
#include <utility>

#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/legacy/v1/cricut_page.h"
#include "formats/legacy/v1/cricut_xml.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"

using namespace tarnix::formats::element_helpers;

namespace {

// The placement attributes both direct readers hold before applying them.
struct V1Placement {
    double x = 0, y = 0, w = 0, h = 0;
};

V1Placement read_v1_placement(CQB_VemoObject& object, _xmlNode* element) {
    V1Placement at;
    tarnix::formats::read_finite(element, "x", at.x);
    tarnix::formats::read_finite(element, "y", at.y);
    tarnix::formats::read_finite(element, "w", at.w);
    tarnix::formats::read_finite(element, "h", at.h);
    bool weld = false;
    if (read_bool(element, "weld", weld)) {
        object.SetWeld(weld);
    }
    return at;
}

bool all_finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

void CQB_VemoPlyxV1::take_load_flags(std::uint32_t flags) {
    std::uint32_t mode = 0;
    if ((flags & kPlyxLoadMerge) != 0) {
        mode |= CQB_VemoPlyxData::kReadMerge;
        if ((flags & kPlyxLoadAsPages) != 0) {
            mode |= CQB_VemoPlyxData::kReadAddAsPages;
        }
    }
    if ((flags & kPlyxLoadAppendPages) != 0) {
        mode |= CQB_VemoPlyxData::kReadAppendPages;
    }
    if ((flags & kPlyxLoadLegacyUndo) != 0) {
        mode |= CQB_VemoPlyxData::kReadKeepMat;
    }
    data.read_mode = mode;
}

bool CQB_VemoPlyxV1::Load(const CQB_FilePath& path, CQB_VemoDocument* document,
                          std::uint32_t flags) {
    data.file_path.Assign(path);
    data.document = document;
    data.status_code = 0;
    last_error = kPlyxOk;
    take_load_flags(flags);
    if (document == nullptr) {
        last_error = kPlyxUnreadable;
        return false;
    }
    // The whole file parses before anything of the document is touched.
    CQB_XmlReader reader;
    _xmlNode* wrapper = ParseProjectTree(path, reader);
    if (wrapper == nullptr) {
        return false;
    }
    bool seen = false;
    for (_xmlNode* child = xml_first_element(wrapper); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "korrand")) {
            continue;
        }
        seen = true;
        data.version_major = 0;
        data.version_minor = 0;
        read_int(child, "version_major", data.version_major);
        read_int(child, "version_minor", data.version_minor);
        for (_xmlNode* item = xml_first_element(child); item != nullptr;
             item = xml_next_element(item)) {
            if (!xml_is_element(item, "cricut_data")) {
                continue;
            }
            // Only a file that holds a page names the page it adds.
            if ((flags & kPlyxLoadMerge) != 0) {
                document->page_name_suffix.Set(L" (");
                document->page_name_suffix.Append(path.GetFileName(2).c_str());
                document->page_name_suffix.Append(L")");
            }
            data.write_mode = 0;
            return ReadPage(*document, item);
        }
    }
    return seen;
}

bool CQB_VemoPlyxV1::Save(const CQB_FilePath&, CQB_VemoDocument*, std::uint32_t) {
    last_error = kPlyxOk;
    return true;
}

bool CQB_VemoPlyxV1::ReadPage(CQB_VemoDocument& document, _xmlNode* element) {
    // The legacy page is read whole first: the document is reset only for a page in hand.
    CQB_CricutPage legacy;
    legacy.ReadXml(element);
    if ((data.read_mode & CQB_VemoPlyxData::kReadMerge) == 0) {
        document.Reset();
    }
    running_value = 0;
    running_max = 0;
    auto made = std::make_unique<CQB_VemoPage>(&document);
    if ((data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0) {
        made->name.AppendString(document.page_name_suffix);
    }
    CQB_VemoPage* page = document.AppendCurrentPage(std::move(made));
    ++g_change_counter;
    CQB_VemoObjectRoot* root = page->GetRoot();
    for (const auto& object : legacy.objects) {
        object->ConvertInto(root, 0);
    }
    root->TransformPaths(tarnix::geometry::scaling(kLegacyToProgram, kLegacyToProgram),
                         kTransformKeep);
    legacy.Destroy();
    return true;
}

bool CQB_VemoPlyxV1::ReadShape(CQB_VemoObject& object, _xmlNode* element) {
    const V1Placement at = read_v1_placement(object, element);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "outlines")) {
            ReadOutlines(object, child);
        }
    }
    object.keep_aspect_ratio = 0;
    object.SetSize(at.w, at.h);
    object.SetPosition(at.x, at.y);
    return true;
}

bool CQB_VemoPlyxV1::ReadGlyph(CQB_VemoObject& object, _xmlNode* element) {
    const V1Placement at = read_v1_placement(object, element);
    double advance = 0;
    tarnix::formats::read_finite(element, "advance_width", advance);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "outlines")) {
            ReadOutlines(object, child);
        }
    }
    object.keep_aspect_ratio = 0;
    // The width the glyph's em box takes; a glyph without a usable advance width has none to
    // divide by and is taken as one em wide.
    double k = at.w / (advance / 1024);
    if (!(advance > 0) || !std::isfinite(k)) {
        k = at.w;
    }
    const tarnix::geometry::Box& box = object.GetBounds();
    const double x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    const double w = (x2 - x1) / 1024 * k;
    const double h = (y2 - y1) / 1024 * at.h;
    if (all_finite(w, h)) {
        object.SetSize(w, h);
    }
    const double px = at.x + x1 / 1024 * k;
    const double py = at.y + y1 / 1024 * at.h;
    if (all_finite(px, py)) {
        object.SetPosition(px, py);
    }
    return true;
}
