// CQB_VemoObjectCanvas: the group that holds a page's canvas design and places it by its record.
#pragma once

#include "core/files/file_path.h"
#include "document/objects/canvas_size.h"
#include "document/objects/containers.h"

class CQB_VemoObjectCanvas : public CQB_VemoObjectGroup {
public:
    CQB_VemoObjectCanvas();

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // Takes the record and places, sizes, turns and colours the canvas by it. A turn applied
    // before is undone first, so applying the same record twice turns the canvas once.
    virtual bool ApplyCanvasSize(const CQB_VemoCanvasSize& record);

    CQB_FilePath canvas_file_path;
    CQB_VemoCanvasSize canvas_size;
    double applied_angle = 0;
};
