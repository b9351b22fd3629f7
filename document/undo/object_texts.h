// The text of objects written by one step, for the later writes of the same step.
#pragma once

#include <cstddef>
#include <string>

class CQB_VemoObject;

namespace tarnix::document {

// Open while a finished step is handed over: its undo file, its page snapshot and the autosave
// it may start are written one after the other before anything can change, and each used to
// write the same objects again (an imported design three times). Inside, the first write of an
// object's element keeps its text and the later ones copy it. Closing forgets every text.
class ObjectTextSharing {
public:
    ObjectTextSharing();
    ~ObjectTextSharing();
    ObjectTextSharing(const ObjectTextSharing&) = delete;
    ObjectTextSharing& operator=(const ObjectTextSharing&) = delete;
    // How many writes copied a kept text.
    std::size_t Copies() const;
};

// False outside a scope, or when sharing is switched off.
bool ObjectTextSharingOpen();
// The text an earlier write of this scope gave the object; null when there is none.
const std::string* SharedObjectText(const CQB_VemoObject& object);
// Keeps the text for the rest of the scope; nothing outside one.
void ShareObjectText(const CQB_VemoObject& object, std::string text);
void NoteObjectTextCopied();

// Off, every write writes its objects itself (the reference the shared texts are checked against).
// On by default.
void SetObjectTextSharing(bool on);

}  // namespace tarnix::document
