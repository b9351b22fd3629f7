// CQB_VemoToolUI: the interface every editing tool of the canvas implements; the canvas talks to
// the active tool only through it.
#pragma once

#include <cstdint>

#include "platform/win/win_defs.h"

class CQB_VemoControlMatUI;
class CQB_VemoPage;

class CQB_VemoToolUI {
public:
    explicit CQB_VemoToolUI(CQB_VemoControlMatUI* canvas) : canvas(canvas) {}
    virtual ~CQB_VemoToolUI() = default;
    CQB_VemoToolUI(const CQB_VemoToolUI&) = delete;
    CQB_VemoToolUI& operator=(const CQB_VemoToolUI&) = delete;

    // Points are client pixels of the canvas window; keys is the message's MK_ flag word. The
    // handlers answer true when they took the event.
    virtual void Finish() {}
    virtual void OnOptionsChanged() {}
    virtual void DrawFeedback() {}
    virtual bool OnButtonDown(int x, int y, std::uint32_t keys) { return false; }
    virtual bool OnButtonUp(int x, int y, std::uint32_t keys) { return false; }
    virtual bool OnMouseMove(int x, int y, std::uint32_t keys) { return false; }
    // True suppresses the context menu.
    virtual bool OnRightButton(int x, int y, std::uint32_t keys) { return false; }
    virtual bool OnDoubleClick(int x, int y, std::uint32_t keys) { return false; }
    // The canvas's modifier flags: Shift 4, Ctrl 8, Alt 0x1004.
    virtual bool OnModifierKeys(std::uint32_t flags) { return false; }
    // True consumes the character.
    virtual bool OnChar(const ::win::MSG& message) { return false; }
    virtual bool OnExecuteKey() { return false; }
    virtual bool OnEnterKey() { return false; }
    virtual bool OnEscapeKey() { return false; }
    // Deletes the current page's selection as one undo step through the main window.
    virtual bool OnDeleteKey();
    virtual bool OnBackspaceKey() { return OnDeleteKey(); }
    virtual bool OnTabKey() { return false; }
    virtual bool OnLeftKey() { return false; }
    virtual bool OnRightKey() { return false; }
    virtual bool OnUpKey() { return false; }
    virtual bool OnDownKey() { return false; }
    // Selects each visible, unlocked layer as a whole.
    virtual void SelectAll();
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    virtual int OnLastRelease() { return 0; }
    virtual void OnEndTemporary() { temporaryWord = 0; }
    // False for a lent tool whose button release decides itself whether it goes back.
    virtual bool EndsTemporaryOnRelease() const { return true; }
    // True when the tool copied its own selection instead of the selected objects.
    virtual bool OnCopy() { return false; }
    // A Convert Node command reached the tool (mode 0 cusp, 1 corner, 2 smooth, 3 symmetric);
    // true when the tool converted a node.
    virtual bool OnConvertNode(int mode) { return false; }
    virtual void OnAfterUndo() {}
    virtual void OnAfterRedo() {}
    // The tool stack's references; the count never goes below 0 and never deletes the tool.
    virtual int Retain() { return ++refCount; }
    virtual int Release();

    std::int32_t temporaryWord = 0;
    CQB_VemoControlMatUI* const canvas;
    std::int32_t refCount = 0;

protected:
    // The page the tool works on: the current document's current page, or null.
    CQB_VemoPage* page() const;
};
