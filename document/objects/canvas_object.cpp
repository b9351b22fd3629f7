// Applying a canvas size record to the canvas group.
#include "document/objects/canvas_object.h"

CQB_VemoObjectCanvas::CQB_VemoObjectCanvas() {
    kind = kKindCanvas;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectCanvas::NewInstance() const {
    return std::make_unique<CQB_VemoObjectCanvas>();
}

bool CQB_VemoObjectCanvas::ApplyCanvasSize(const CQB_VemoCanvasSize& record) {
    canvas_size = record;
    if (applied_angle != 0) {
        Rotate(-applied_angle);
        applied_angle = 0;
    }
    SetKeepAspectRatio(record.keep_ratio);
    SetSize(record.width, record.height);
    SetPosition(record.x, record.y);
    if (record.angle != 0) {
        Rotate(record.angle);
        applied_angle = record.angle;
    }
    if (record.use_fill_color) {
        SetFillType(kFillColor);
        SetFillColor(record.fill_color);
    } else {
        SetFillType(kFillNone);
    }
    return true;
}
