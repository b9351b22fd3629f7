// The current-document hook and the change scope of an edit.
#include "document/undo/undo_links.h"

#include "document/objects/object.h"

namespace tarnix::document {
namespace {

DocumentContext* g_current_document = nullptr;

}  // namespace

void set_current_document(DocumentContext* document) {
    g_current_document = document;
}

DocumentContext* current_document() {
    return g_current_document;
}

ChangeScope::ChangeScope() {
    g_change_counter = 0;
}

bool ChangeScope::Changed() const {
    return g_change_counter > 0;
}

std::uint32_t ChangeScope::Count() const {
    return g_change_counter;
}

}  // namespace tarnix::document
