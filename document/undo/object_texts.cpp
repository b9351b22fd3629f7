#include "document/undo/object_texts.h"

#include <unordered_map>

namespace tarnix::document {
namespace {

struct SharedTexts {
    int open = 0;
    bool enabled = true;
    std::size_t copies = 0;
    std::unordered_map<const CQB_VemoObject*, std::string> texts;
};

SharedTexts& shared() {
    static SharedTexts state;
    return state;
}

}  // namespace

ObjectTextSharing::ObjectTextSharing() {
    if (shared().open++ == 0) {
        shared().copies = 0;
    }
}

ObjectTextSharing::~ObjectTextSharing() {
    if (--shared().open == 0) {
        shared().texts.clear();
    }
}

std::size_t ObjectTextSharing::Copies() const {
    return shared().copies;
}

bool ObjectTextSharingOpen() {
    return shared().open > 0 && shared().enabled;
}

const std::string* SharedObjectText(const CQB_VemoObject& object) {
    if (!ObjectTextSharingOpen()) {
        return nullptr;
    }
    const auto found = shared().texts.find(&object);
    return found == shared().texts.end() ? nullptr : &found->second;
}

void ShareObjectText(const CQB_VemoObject& object, std::string text) {
    if (ObjectTextSharingOpen()) {
        shared().texts[&object] = std::move(text);
    }
}

void NoteObjectTextCopied() {
    ++shared().copies;
}

void SetObjectTextSharing(bool on) {
    shared().enabled = on;
}

}  // namespace tarnix::document
