// The streamed load of project files of versions 5 and 6: the frame, header and pages read
// element by element, kept aside, and applied to the document only once the whole file parsed.
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/xml/xml_stream.h"
#include "document/doc/document.h"
#include "document/doc/project_info.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

// Its helper types are its own members: a type of an anonymous namespace in a member of this
// class, which has linkage, would differ from one unit to the next.
struct CQB_VemoPlyxV5::StagedLoad {
    struct NodeFree {
        void operator()(_xmlNode* node) const { xmlFreeNode(node); }
    };
    using OwnedNode = std::unique_ptr<_xmlNode, NodeFree>;

    // The page counters of a document, which making a page advances.
    struct PageCounters {
        std::int32_t next_id = 1;
        std::int32_t next_number = 1;
        std::int32_t color_index = 0;

        static PageCounters of(const CQB_VemoDocument& document) {
            return {document.next_page_id, document.next_page_number, document.page_color_index};
        }
        void put(CQB_VemoDocument& document) const {
            document.next_page_id = next_id;
            document.next_page_number = next_number;
            document.page_color_index = color_index;
        }
    };

    // The frame's notes, help and layer presets, each a copy of its element, in file order.
    std::vector<OwnedNode> items;
    // The header element's attributes; null when the file has no header.
    OwnedNode header;
    // The pages of each "pages" element and its current page.
    struct Pages {
        std::vector<std::unique_ptr<CQB_VemoPage>> pages;
        std::int32_t index = 0;
    };
    std::vector<Pages> page_groups;
    // The document's page counters before the load, and as making the pages left them.
    PageCounters before;
    PageCounters after;
};

bool CQB_VemoPlyxV5::stream_frame(const CQB_FilePath& path, CQB_VemoDocument& document,
                                  bool& tree_needed) {
    // A merge places pages and layers by what the document holds while it reads them.
    tree_needed = !stream_loads_ || (data.read_mode & CQB_VemoPlyxData::kReadMerge) != 0;
    if (tree_needed) {
        return false;
    }
    tarnix::core::XmlStream stream;
    stream.SetMaxDepth(kMaxElementDepth);
    if (!stream.Open(path)) {
        last_error = kPlyxUnreadable;
        return false;
    }
    StagedLoad staged;
    staged.before = StagedLoad::PageCounters::of(document);
    bool result = false;
    bool header_read = false;
    if (stream.EnterChildren()) {
        while (!header_read && stream.NextChild()) {
            const char* name = stream.Name();
            if (std::strcmp(name, "vemo_undo") == 0 || std::strcmp(name, "vemo2_data") == 0) {
                // The legacy frames are read from the tree; nothing was applied yet.
                staged.before.put(document);
                tree_needed = true;
                return false;
            }
            if (std::strcmp(name, "korrand") != 0) {
                continue;
            }
            result = true;
            data.version_major = 0;
            data.version_minor = 0;
            read_int(stream.Element(), "version_major", data.version_major);
            read_int(stream.Element(), "version_minor", data.version_minor);
            if (!stream.EnterChildren()) {
                continue;
            }
            while (!header_read && stream.NextChild()) {
                const char* item = stream.Name();
                if (std::strcmp(item, "vemo5_data") == 0) {
                    image_data_counter = 1;
                    stream_header(document, stream, staged);
                    header_read = true;
                } else if (std::strcmp(item, "project_notes") == 0 ||
                           std::strcmp(item, "project_help") == 0 ||
                           std::strcmp(item, "layer_presets") == 0) {
                    if (_xmlNode* element = stream.Expand()) {
                        staged.items.emplace_back(xmlCopyNode(element, 1));
                        if (std::strcmp(item, "project_notes") == 0) {
                            // The objects read later see the project's id, as before.
                            CQB_VemoProjectInfo info;
                            ReadProjectNotes(info, element);
                            data.project_id = info.id;
                        }
                    }
                }
            }
        }
    }
    if (!stream.Finish()) {
        staged.page_groups.clear();
        staged.before.put(document);
        // The objects those records point at went with the staged pages.
        data.object_ids.clear();
        data.missing_images.clear();
        data.selection_records.clear();
        data.awaited_ids.clear();
        last_error = kPlyxUnreadable;
        return false;
    }
    apply_staged(document, staged);
    return result;
}

void CQB_VemoPlyxV5::stream_header(CQB_VemoDocument& document, tarnix::core::XmlStream& stream,
                                   StagedLoad& staged) {
    staged.header.reset(xmlCopyNode(stream.Element(), 2));
    begin_header(document);
    // The pages are made as the tree reader makes them, after the document's reset.
    if ((data.read_mode & CQB_VemoPlyxData::kReadKeepMat) == 0) {
        StagedLoad::PageCounters{}.put(document);
    }
    if (stream.EnterChildren()) {
        while (stream.NextChild()) {
            if (std::strcmp(stream.Name(), "pages") != 0) {
                continue;
            }
            StagedLoad::Pages& group = staged.page_groups.emplace_back();
            read_int(stream.Element(), "current", group.index);
            if (!stream.EnterChildren()) {
                continue;
            }
            while (stream.NextChild()) {
                if (std::strcmp(stream.Name(), "page") != 0) {
                    continue;
                }
                auto page = std::make_unique<CQB_VemoPage>(&document);
                stream_page(*page, stream);
                finish_page_read(document, *page);
                group.pages.push_back(std::move(page));
            }
        }
    }
    staged.after = StagedLoad::PageCounters::of(document);
    staged.before.put(document);
}

void CQB_VemoPlyxV5::stream_page(CQB_VemoPage& page, tarnix::core::XmlStream& stream) {
    read_page_attributes(page, stream.Element(), version6_);
    if (stream.EnterChildren()) {
        while (stream.NextChild()) {
            const char* name = stream.Name();
            if (std::strcmp(name, "objects") == 0) {
                if (page.GetRoot() != nullptr) {
                    stream_objects(*page.GetRoot(), stream);
                }
                continue;
            }
            const bool known = std::strcmp(name, "selection") == 0 ||
                               std::strcmp(name, "tiles") == 0 ||
                               std::strcmp(name, "canvas") == 0 ||
                               std::strcmp(name, "guides") == 0;
            _xmlNode* child = known ? stream.Expand() : nullptr;
            if (child == nullptr) {
                continue;
            }
            if (xml_is_element(child, "selection")) {
                ReadSelection(page, child);
            } else if (xml_is_element(child, "tiles")) {
                ReadTiles(page, child);
            } else if (xml_is_element(child, "canvas")) {
                ReadPageCanvas(page, child);
            } else {
                ReadGuides(page, child);
            }
            stream.Skip();
        }
    }
    finish_page(page);
}

void CQB_VemoPlyxV5::apply_staged(CQB_VemoDocument& document, StagedLoad& staged) {
    for (const StagedLoad::OwnedNode& item : staged.items) {
        if (xml_is_element(item.get(), "project_notes")) {
            ReadProjectNotes(document.project_info, item.get());
            data.project_id = document.project_info.id;
        } else if (xml_is_element(item.get(), "project_help")) {
            read_help_content(document.project_info, item.get());
        } else {
            ReadLayerPresets(item.get());
        }
    }
    if (staged.header == nullptr) {
        return;
    }
    read_header_values(document, staged.header.get(), version6_);
    staged.after.put(document);
    for (StagedLoad::Pages& group : staged.page_groups) {
        std::int32_t k = 0;
        for (std::unique_ptr<CQB_VemoPage>& page : group.pages) {
            place_page(document, std::move(page), ++k, group.index);
        }
        select_page(document, group.index);
    }
    finish_header(document);
}
