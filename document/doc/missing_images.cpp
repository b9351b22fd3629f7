// Relinking the objects whose pictures a project load could not find.
#include "document/doc/missing_images.h"

#include "document/objects/object.h"

void NotifyAllPageObjects(const CQB_VemoMissingImageMap& missing) {
    for (const auto& [name, entry] : missing) {
        if (entry == nullptr || entry->located.IsEmpty()) {
            continue;
        }
        for (CQB_VemoObject* object : entry->objects) {
            if (object != nullptr) {
                object->ReloadFromLocatedFile(entry->located);
            }
        }
    }
}
