#pragma once

class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::document {

class UndoAction;

// A text-on-path pair whose text has no glyph leaves the page, and its guide stands in its place
// as a plain shape again; false for anything else.
bool ReleaseEmptyTextPath(CQB_VemoPage& page, CQB_VemoObject* pair, UndoAction* undo);

}  // namespace tarnix::document
