// Project files of version 4: the group path that binds a text to its path, and the rhinestone
// settings in the form this version writes.
#include <libxml/tree.h>

#include <cstring>
#include <memory>

#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/legacy/v4/rhinestone_element.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

namespace tarnix::formats::legacy {

void write_classic_rhinestone(const CQB_VemoRhinestoneSettings& settings, CQB_XmlWriter& writer) {
    writer.WriteRaw("<rhinestone name=\"");
    if (settings.stone != nullptr && settings.stone->shape != nullptr) {
        writer.WriteEscapedString(settings.stone->shape->name);
    }
    writer.WriteRaw("\" sizemm=\"").WriteDouble(settings.sizemm);
    writer.WriteRaw("\" spacingmm=\"").WriteDouble(settings.spacingmm);
    writer.WriteRaw("\" fill=\"").WriteBool(settings.fill != 0);
    writer.WriteRaw("\" />\n");
}

}  // namespace tarnix::formats::legacy

void CQB_VemoPlyxV4::WriteRhinestone(const CQB_VemoObject& object, CQB_XmlWriter& writer) {
    if (object.rhinestone_settings != nullptr) {
        tarnix::formats::legacy::write_classic_rhinestone(*object.rhinestone_settings, writer);
    }
}

bool CQB_VemoPlyxV4::ReadGroupPath(CQB_VemoObject& group_path, _xmlNode* element) {
    ReadObjectAttributes(group_path, element);
    double start_length = 0;
    read_double(element, "start_length", start_length);
    CQB_Matrix3x3 kept;
    std::unique_ptr<CQB_VemoObject> text;
    std::unique_ptr<CQB_VemoObject> path;
    // An object passed over leaves the reader's tables before it goes.
    auto replace = [this](std::unique_ptr<CQB_VemoObject>& slot,
                          std::unique_ptr<CQB_VemoObject> object) {
        if (slot != nullptr) {
            data.ForgetDroppedTree(slot.get());
        }
        slot = std::move(object);
    };
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "transform") == 0) {
            ReadTransform(group_path, child);
            kept = group_path.transform;
            group_path.transform = CQB_Matrix3x3{};
        } else if (std::strcmp(name, "objects") == 0) {
            for (_xmlNode* item = xml_first_element(child); item != nullptr;
                 item = xml_next_element(item)) {
                std::unique_ptr<CQB_VemoObject> object = CreateObjectForElement(item);
                if (object == nullptr) {
                    continue;
                }
                if (object->GetKind() == kKindText) {
                    object->transform = CQB_Matrix3x3{};
                    replace(text, std::move(object));
                } else {
                    object->TransformPaths(CQB_Matrix3x3{}, kTransformKeep);
                    replace(path, std::move(object));
                }
            }
        }
    }
    if (text != nullptr && path != nullptr) {
        CQB_VemoPlyxLinkTable links(data);
        links.ResolveObject(path.get());
        links.ResolveObject(text.get());
        auto* on_path = dynamic_cast<CQB_VemoObjectGroupTextPath*>(text.get());
        auto* plain = dynamic_cast<CQB_VemoObjectGroupText*>(text.get());
        group_path.AdoptChild(std::move(path));
        group_path.AdoptChild(std::move(text));
        // Binding needs one text and one other child whose outline is a single sub-path; any
        // other pair stays unbound.
        auto* pair = dynamic_cast<CQB_VemoObjectGroupPath*>(&group_path);
        if (pair != nullptr && on_path != nullptr) {
            if (on_path->text_path_link == nullptr) {
                pair->SetTextOnPath(start_length, 0);
            }
            // The glyphs read wait until the text has its path.
            on_path->AdoptPendingGlyphs();
        }
        if (plain != nullptr) {
            plain->SetStartLength(start_length);
        }
    } else {
        replace(text, nullptr);
        replace(path, nullptr);
    }
    group_path.transform = kept;
    return true;
}
