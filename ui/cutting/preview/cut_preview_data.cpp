// The cut preview's data.
#include "ui/cutting/preview/cut_preview_data.h"

#include <algorithm>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/objects/object.h"

bool CQB_VemoControlCutPreviewData::AddObject(CQB_VemoObject* object) {
    if (!object) {
        return false;
    }
    objects_.push_back(object);
    return true;
}

void CQB_VemoControlCutPreviewData::AddObjects(const std::vector<CQB_VemoObject*>& objects) {
    objects_.insert(objects_.end(), objects.begin(), objects.end());
}

void CQB_VemoControlCutPreviewData::Clear() {
    objects_.clear();
}

bool CQB_VemoControlCutPreviewData::GetBounds(double box[4]) const {
    if (!GetCutSelectedOnly()) {
        return CQB_VemoObject::UnionObjectBounds(objects_, box);
    }
    std::vector<CQB_VemoObject*> selected;
    std::copy_if(objects_.begin(), objects_.end(), std::back_inserter(selected),
                 [](const CQB_VemoObject* o) { return o && o->IsSelected(); });
    return CQB_VemoObject::UnionObjectBounds(selected, box);
}

CQB_VemoCutterSettings* CQB_VemoControlCutPreviewData::job_model() const {
    if (!job_list_) {
        return nullptr;
    }
    if (job_list_->cutter) {
        return job_list_->cutter->GetModelSettings();
    }
    return device_ ? device_->GetModelSettings() : nullptr;
}

void CQB_VemoControlCutPreviewData::SetCutSelectedOnly(bool on) {
    if (CQB_VemoCutterSettings* model = job_model()) {
        model->cut_selection_only = on;
    }
}

bool CQB_VemoControlCutPreviewData::GetCutSelectedOnly() const {
    const CQB_VemoCutterSettings* model = job_model();
    return model && model->cut_selection_only;
}

void CQB_VemoControlCutPreviewData::SetMirrorHorizontal(bool on) {
    if (CQB_VemoCutterSettings* model = job_model()) {
        model->mirror_horizontal = on;
    }
}

bool CQB_VemoControlCutPreviewData::GetMirrorHorizontal() const {
    const CQB_VemoCutterSettings* model = job_model();
    return model && model->mirror_horizontal;
}

void CQB_VemoControlCutPreviewData::SetMirrorVertical(bool on) {
    if (CQB_VemoCutterSettings* model = job_model()) {
        model->mirror_vertical = on;
    }
}

bool CQB_VemoControlCutPreviewData::GetMirrorVertical() const {
    const CQB_VemoCutterSettings* model = job_model();
    return model && model->mirror_vertical;
}

namespace {

template <class Drop>
void drop_objects(std::vector<CQB_VemoObject*>& objects, Drop drop) {
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](CQB_VemoObject* o) { return o && drop(*o); }),
                  objects.end());
}

std::uint32_t cut_draw_type(const CQB_VemoObject& object) {
    std::uint32_t type = 0;
    object.GetCutDrawType(&type);
    return type;
}

}  // namespace

void CQB_VemoControlCutPreviewData::RemoveDrawObjects() {
    drop_objects(objects_, [](const CQB_VemoObject& o) { return cut_draw_type(o) == 1; });
}

void CQB_VemoControlCutPreviewData::RemoveCutObjects() {
    drop_objects(objects_, [](const CQB_VemoObject& o) {
        const std::uint32_t type = cut_draw_type(o);
        return type == 0 || type == 2 || type == 3 || type == 5;
    });
}

void CQB_VemoControlCutPreviewData::KeepTool(std::uint32_t tool) {
    drop_objects(objects_, [tool](const CQB_VemoObject& o) {
        std::uint32_t own = 0;
        o.GetTool(&own);
        return own != tool;
    });
}
