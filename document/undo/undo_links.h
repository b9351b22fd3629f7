// What the object model needs of documents and undo: the open action, its items and the
// current document, with the change counter's edit scope.
#pragma once

#include <cstdint>
#include <memory>

class CQB_WString;
class CQB_VemoObject;

namespace tarnix::document {

// Item kinds as the undo files number them (1 to 19).
enum class UndoItemKind : std::int32_t {
    kNone = 0,
    kAddPage = 1,
    kDeletePage = 2,
    kEditPage = 3,
    kAddLayer = 4,
    kEditLayer = 5,
    kDeleteLayer = 6,
    kEditObject = 7,
    kEditObjectTransform = 8,
    kEditObjectAppearance = 9,
    kEditObjectAppearanceSimple = 10,
    kAddGlyph = 11,
    kDeleteGlyph = 12,
    kEditText = 13,
    kEditObjectLayerAttributes = 14,
    kEditTextArchProperties = 15,
    kDrawBezierPath = 16,
    kDrawBezierPathEdit = 17,
    kDrawBezierSmoothPath = 18,
    kDrawBezierSmoothPathEdit = 19,
};
inline constexpr std::int32_t kFirstUndoItemKind = 1;
inline constexpr std::int32_t kLastUndoItemKind = 19;

// Property kinds of a simple appearance item.
enum class AppearanceProperty : std::int32_t {
    kFill = 1,
    kStroke = 2,
    kWeld = 4,
    kCutDrawType = 5,
    kWeldGroup = 6,
    kLayerMaterialPreset = 7,
};

class UndoItem {
public:
    virtual ~UndoItem() = default;
    virtual UndoItemKind Kind() const = 0;
};

// One undoable action; the undo system implements it. Items appended are owned by the action.
class UndoAction {
public:
    virtual ~UndoAction() = default;
    virtual void AppendItem(std::unique_ptr<UndoItem> item) = 0;
    // Mode bit 0 stores the whole current page before or after the change.
    virtual void SnapshotPageBefore(std::uint32_t mode) = 0;
    virtual void SnapshotPageAfter(std::uint32_t mode) = 0;
};

// The fields of the current document that pages and texts use.
class DocumentContext {
public:
    virtual ~DocumentContext() = default;
    // The page-id counter: a new page takes its value and the counter moves on.
    virtual std::uint32_t TakePageId() = 0;
    // "Page %d" with the document's page counter.
    virtual void DefaultPageName(CQB_WString& out) const = 0;
    // A new page has taken the default name: the page counter moves on.
    virtual void CountPageName() {}
    // The colour (0x00BBGGRR) a new page takes; the document's colour index moves on.
    virtual std::uint32_t TakePageColor() { return 0x00FFFFFF; }
    virtual void GetTextInsertionPoint(double* x, double* y) const = 0;
    virtual void SetTextInsertionPoint(double x, double y) = 0;
    // The media size in thousandths of a display unit and the orientation (1 exchanges width and
    // height); false when the document has none to give.
    virtual bool GetMediaSize(std::int32_t* width, std::int32_t* height,
                              std::int32_t* orientation) const {
        (void)width, (void)height, (void)orientation;
        return false;
    }
};

// The document list installs the current document here; null when none is open.
void set_current_document(DocumentContext* document);
DocumentContext* current_document();

// One user edit: zeroes the change counter on entry; `Changed` says whether anything bumped it
// since, which decides whether the edit's undo action is kept.
class ChangeScope {
public:
    ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;
    bool Changed() const;
    std::uint32_t Count() const;
};

}  // namespace tarnix::document
