// The plain shape object.
#include "document/objects/shape_object.h"

CQB_VemoObjectShape::CQB_VemoObjectShape() {
    kind = kKindShape;
}

CQB_VemoObjectShape::~CQB_VemoObjectShape() = default;

void CQB_VemoObjectShape::ClearContents() {
    CQB_VemoObject::ClearContents();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectShape::NewInstance() const {
    return std::make_unique<CQB_VemoObjectShape>();
}

bool CQB_VemoObjectShape::IsShape() const {
    return true;
}
