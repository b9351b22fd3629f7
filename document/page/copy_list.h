// CQB_VemoObjectCopyList: detached deep copies of selected objects, pasted into pages with running
// names; and the object model's entry points to the Clipper booleans of the operations layer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::document {

class UndoAction;

// The font list that pasted texts report their fonts to.
class PasteFontSink {
public:
    virtual ~PasteFontSink() = default;
    virtual void AddFontsOf(const CQB_VemoObject& object) = 0;
};

// The Clipper booleans the operations layer implements and installs at start.
class ClipperBooleans {
public:
    virtual ~ClipperBooleans() = default;
    // Operation codes: 0 union, 1 intersection, the others as the operations give them.
    virtual std::unique_ptr<CQB_VemoObject> BooleanTwo(CQB_VemoObject* first,
                                                       CQB_VemoObject* second, int operation,
                                                       bool flag) = 0;
    virtual std::unique_ptr<CQB_VemoObject> Merge(const std::vector<CQB_VemoObject*>& objects,
                                                  bool flag) = 0;
};
void set_clipper_booleans(ClipperBooleans* booleans);
ClipperBooleans* clipper_booleans();

}  // namespace tarnix::document

// The record "Paste (Auto Fill)" takes: sizes and lengths in inches.
struct CQB_VemoAutoFillRecord {
    double copy_width = 0, copy_height = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
    double unused_a = 0, unused_b = 0;
    double spacing_x = 0, spacing_y = 0;
};

class CQB_VemoObjectCopyList {
public:
    CQB_VemoObjectCopyList();
    ~CQB_VemoObjectCopyList();
    CQB_VemoObjectCopyList(const CQB_VemoObjectCopyList&) = delete;
    CQB_VemoObjectCopyList& operator=(const CQB_VemoObjectCopyList&) = delete;

    bool CopySelection(const CQB_VemoSelectionList* selection);
    bool PasteInto(CQB_VemoPage* page, bool shift, tarnix::document::UndoAction* undo,
                   tarnix::document::PasteFontSink* fonts);
    bool PasteAutoFill(CQB_VemoPage* page, const CQB_VemoAutoFillRecord& fill);
    void Clear();

    // Null without an installed implementation, without a second object, or (merge) with fewer
    // than two objects.
    static std::unique_ptr<CQB_VemoObject> BooleanTwoObjectsWithClipper(CQB_VemoObject* first,
                                                                        CQB_VemoObject* second,
                                                                        int operation, bool flag);
    static std::unique_ptr<CQB_VemoObject> MergeObjectsWithClipper(
        const std::vector<CQB_VemoObject*>& objects, bool flag);

    // In reverse selection order.
    std::vector<std::unique_ptr<CQB_VemoObject>> copies;
    double width = 0, height = 0;
    double left = 0, top = 0;
    double offset_x = 0, offset_y = 0;
    std::int32_t paste_number = 1;
};
