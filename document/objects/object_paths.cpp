// Which geometry stands for an object when it is cut.
#include "document/objects/object.h"

bool CQB_VemoObject::IsCuttable() const {
    return !path_object && visible && cutdraw_type != kPrintCutPrint && false;
}
