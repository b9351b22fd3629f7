// The current-document hook and the change scope of an edit.
#include "document/undo/undo_links.h"

#include "document/objects/object.h"
#include "document/undo/undo_codec.h"

namespace tarnix::document {
namespace {

DocumentContext* g_current_document = nullptr;
UndoProjectCodec* g_undo_codec = nullptr;

}  // namespace

void set_current_document(DocumentContext* document) {
    g_current_document = document;
}

DocumentContext* current_document() {
    return g_current_document;
}

void set_undo_codec(UndoProjectCodec* codec) {
    g_undo_codec = codec;
}

UndoProjectCodec* undo_codec() {
    return g_undo_codec;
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
