// The exporter base: options defaults, the cutting-layer services and the shared export steps.
#include "formats/foreign/object_exporter.h"

#include <utility>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

const ExportCutServices* g_cut_services = nullptr;

}  // namespace

CQB_VemoObjectExporterOptions CQB_VemoObjectExporterOptions::ForSvgDpiSetting(
    std::int32_t svg_dpi) {
    CQB_VemoObjectExporterOptions options;
    options.dpi = svg_dpi == 1 ? 90.0 : 72.0;
    return options;
}

void SetExportCutServices(const ExportCutServices* services) { g_cut_services = services; }

const ExportCutServices* GetExportCutServices() { return g_cut_services; }

bool CQB_VemoObjectExporter::Export(CQB_VemoDocument*, CQB_VemoPage*, const CQB_FilePath&,
                                    CQB_VemoObjectExporterOptions*) {
    return fail("This exporter writes no files.");
}

bool CQB_VemoObjectExporter::fail(std::string reason) {
    failure_ = std::move(reason);
    return false;
}

void CQB_VemoObjectExporter::GetPageSizeInches(const CQB_VemoDocument& document, double& width,
                                               double& height) {
    width = CQB_VemoDocument::ThousandthsToUnits(document.mat_width);
    height = CQB_VemoDocument::ThousandthsToUnits(document.mat_height);
    if (document.orientation == CQB_VemoDocument::kVertical) {
        std::swap(width, height);
    }
}

ExportCropRecord CQB_VemoObjectExporter::MakeCropRecord(const CQB_VemoDocument& document) {
    ExportCropRecord crop;
    if (document.orientation == CQB_VemoDocument::kVertical) {
        crop.left = document.cut_top;
        crop.right = document.cut_bottom;
        crop.top = document.cut_left;
        crop.bottom = document.cut_right;
    } else {
        crop.left = document.cut_left;
        crop.right = document.cut_right;
        crop.top = document.cut_top;
        crop.bottom = document.cut_bottom;
    }
    return crop;
}

bool CQB_VemoObjectExporter::WalkSubPath(const CQB_VemoSubPath& sub_path, double scale,
                                         ExportPathSink& sink, double* start, double* last) {
    const auto& nodes = sub_path.nodes;
    const std::size_t n = nodes.size();
    std::size_t i = 0;
    while (i < n && (nodes[i] == nullptr || nodes[i]->IsControl())) {
        ++i;
    }
    if (i == n) {
        return false;
    }
    double x = nodes[i]->x * scale;
    double y = nodes[i]->y * scale;
    sink.MoveTo(x, y);
    if (start != nullptr) {
        start[0] = x;
        start[1] = y;
    }
    for (++i; i < n; ++i) {
        const CQB_VemoPathNode* node = nodes[i].get();
        if (node == nullptr) {
            continue;
        }
        if (!node->IsControl()) {
            x = node->x * scale;
            y = node->y * scale;
            sink.LineTo(x, y);
            continue;
        }
        if (n - i < 3 || nodes[i + 1] == nullptr || nodes[i + 2] == nullptr) {
            break;
        }
        const CQB_VemoPathNode& c2 = *nodes[i + 1];
        const CQB_VemoPathNode& end = *nodes[i + 2];
        x = end.x * scale;
        y = end.y * scale;
        sink.CurveTo(node->x * scale, node->y * scale, c2.x * scale, c2.y * scale, x, y);
        i += 2;
    }
    if (last != nullptr) {
        last[0] = x;
        last[1] = y;
    }
    return true;
}

bool CQB_VemoObjectExporter::IsWrittenSubPath(const CQB_VemoObject& object,
                                              const CQB_VemoSubPath& sub_path) {
    std::uint32_t style = 0;
    object.GetStyle(&style);
    const bool blackout = IsBlackoutStyle(style);
    return !(blackout && sub_path.nestingState == kNestingInner) && !sub_path.nodes.empty();
}

bool CQB_VemoObjectExporter::HasZListEntries(const CQB_VemoObject& object) {
    if (!object.z_list.empty()) {
        return true;
    }
    for (const auto& child : object.children) {
        if (child != nullptr && HasZListEntries(*child)) {
            return true;
        }
    }
    return false;
}

void CQB_VemoObjectExporter::WalkObjectOutline(CQB_VemoObject* object, double scale,
                                               ExportPathSink& sink) {
    if (object == nullptr || !object->IsVisible() || HasZListEntries(*object) ||
        object->kind == kKindImage) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            WalkObjectOutline(child.get(), scale, sink);
        }
        return;
    }
    const CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    if (list == nullptr) {
        return;
    }
    for (const auto& sub_path : list->subPaths) {
        if (sub_path == nullptr || !IsWrittenSubPath(*object, *sub_path)) {
            continue;
        }
        double start[2];
        double last[2];
        if (WalkSubPath(*sub_path, scale, sink, start, last) && sub_path->closed &&
            (last[0] != start[0] || last[1] != start[1])) {
            sink.LineTo(start[0], start[1]);
        }
    }
}

std::unique_ptr<ExportCutRun> CQB_VemoObjectExporter::PrepareObjects(CQB_VemoDocument& document,
                                                                     CQB_VemoPage& page) {
    return PrepareObjects(document, page, MakeCropRecord(document));
}

std::unique_ptr<ExportCutRun> CQB_VemoObjectExporter::PrepareObjects(CQB_VemoDocument& document,
                                                                     CQB_VemoPage& page,
                                                                     const ExportCropRecord& crop) {
    const ExportCutServices* services = GetExportCutServices();
    if (services == nullptr) {
        fail("The cutting services are not available.");
        return nullptr;
    }
    std::vector<CQB_VemoObject*> sources;
    if (CQB_VemoObjectRoot* root = page.GetRoot()) {
        root->CollectCuttable(sources);
    }
    std::unique_ptr<ExportCutRun> run = services->Process(sources, crop);
    if (run == nullptr) {
        fail("The objects could not be prepared for cutting.");
    }
    return run;
}
