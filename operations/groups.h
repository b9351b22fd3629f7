// Group, ungroup, clip paths and clip masks: rearrangements of the object tree on a plain list of
// object pointers (the selection copied). Nothing here opens undo steps or touches the selection.
#pragma once

#include <memory>
#include <vector>

class CQB_VemoObject;

namespace tarnix::operations {

using ObjectPointers = std::vector<CQB_VemoObject*>;

// Clip kinds of GetClipMode and SetClipMode.
inline constexpr unsigned kClipNone = 0;
inline constexpr unsigned kClipPath = 1;
inline constexpr unsigned kClipMask = 2;

}  // namespace tarnix::operations

// Appends every non-null entry of `source` to `target`, in order.
void AppendObjectPointers(std::vector<CQB_VemoObject*>& target,
                          const std::vector<CQB_VemoObject*>& source);

// A new group named "<group>" holding the objects (taken from their parents, their ancestors'
// transforms folded in), the last of the list first, with the last object's layer colour. The
// caller places it. Objects without a parent are not the tree's and are left out.
std::unique_ptr<CQB_VemoObject> GroupObjects(const std::vector<CQB_VemoObject*>& objects);

// Every container of the list gives up its children: a group's go to the end of its parent in
// their order and the group is deleted; a plain or vertical text becomes a "<Text Folder>" of
// one-letter texts; an arched text or a text on a path becomes a folder of letter shapes.
// Containers without a parent are left as they are. True.
bool UngroupObjects(const std::vector<CQB_VemoObject*>& objects);

// Clears the clip kind of every clipping object; the default names "<ClipPath>" and
// "<ClipMask>" become "<Group>". True when at least one object had a clip kind.
bool ReleaseClip(const std::vector<CQB_VemoObject*>& objects);

// One group of two or more children becomes the clipping group itself. Two or more objects go,
// back to front, into a new clipping group that takes the backmost object's place. Null when
// nothing changed (too few objects, a single object that is no such group, an object without
// a parent, or an object that holds the place the group would go to).
CQB_VemoObject* MakeClipPath(const std::vector<CQB_VemoObject*>& objects);
CQB_VemoObject* MakeClipMask(const std::vector<CQB_VemoObject*>& objects);

// Moves the glyphs of a plain or vertical text into one-letter texts, each where its letter was,
// in a "<Text Folder>" appended to the text's parent. The text is left empty for the caller to
// delete. False, with nothing changed, for a text without a parent or without glyphs, and for
// arched texts and texts on a path (the ungroup converts those to letter shapes).
bool BreakTextIntoLetters(CQB_VemoObject* text);

// Replaces the object by its plain outlines, texts by folders of letter shapes. True.
bool ConvertToPathWithTextFolders(CQB_VemoObject* object);
