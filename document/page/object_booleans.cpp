// Where the operations layer installs the boolean utility of the eraser tool.
#include "document/page/object_booleans.h"

namespace tarnix::document {

namespace {
ObjectBooleans* g_booleans = nullptr;
}

void set_object_booleans(ObjectBooleans* booleans) {
    g_booleans = booleans;
}

ObjectBooleans* object_booleans() {
    return g_booleans;
}

}  // namespace tarnix::document
