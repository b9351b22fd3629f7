// The cut preview of a page, saved as a picture.
#include "ui/cutting/preview/cut_preview_picture.h"

#include <vector>

#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "ui/cutting/preview/cut_preview.h"

namespace tarnix::ui {

namespace {

// The page's objects, layers opened one level, in drawing order.
void collect_page_objects(const CQB_VemoPage& page, std::vector<CQB_VemoObject*>& out) {
    const CQB_VemoObject* root = page.GetRoot();
    if (!root) {
        return;
    }
    for (const auto& child : root->children) {
        if (child->GetKind() == kKindLayer) {
            for (const auto& object : child->children) {
                out.push_back(object.get());
            }
        } else {
            out.push_back(child.get());
        }
    }
}

}  // namespace

bool SaveCutPreviewPicture(::win::HWND parent, CQB_VemoDocument& document, int width, int height,
                           const CQB_FilePath& path) {
    if (!document.current_page) {
        return false;
    }
    CQB_VemoCutterRegistry* registry = FindCutterRegistry(0);
    CQB_VemoCutter* cutter = registry ? registry->GetCurrentCutter() : nullptr;
    CQB_VemoDevice device(cutter);
    CQB_VemoCutJobList jobs;
    jobs.cutter = cutter;
    CQB_VemoControlCutPreviewData data;
    std::vector<CQB_VemoObject*> objects;
    collect_page_objects(*document.current_page, objects);
    data.AddObjects(objects);
    data.SetDevice(&device);
    data.SetJobList(&jobs);
    CQB_VemoControlCutPreview preview(&document);
    if (!preview.CreateOwnWindow(parent, 0, CQB_Rect{0, 0, width, height})) {
        return false;
    }
    preview.SetData(&data, false);
    preview.Update(CQB_VemoControlCutPreview::kUpdateResize |
                   CQB_VemoControlCutPreview::kUpdateLayout);
    return preview.Surface().SavePng(path);
}

}  // namespace tarnix::ui
