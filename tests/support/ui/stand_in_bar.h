// StandInBar: a start-up bar of the main window made where its frame in resource 750 lies; the
// palette's width follows the tool scale.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/window.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {

// The rectangle of a child window in its parent's client coordinates.
inline ::win::RECT rect_in_parent(::win::HWND window) {
    ::win::RECT r{};
    ::win::GetWindowRect(window, &r);
    ::win::MapWindowPoints(::win::HWND(), ::win::GetParent(window),
                           reinterpret_cast<::win::POINT*>(&r), 2);
    return r;
}

class StandInBar : public CQB_VemoWorkspaceBar {
public:
    // `made` records the frames of the bars made, in order; may be null.
    StandInBar(int place, int id, std::vector<int>* made) : place_(place), id_(id), made_(made) {}
    ~StandInBar() override {
        if (window_ && ::win::IsWindow(window_)) {
            ::win::DestroyWindow(window_);
        }
    }
    bool CreateBarWindow(::win::HWND parent) override {
        using namespace ::win;
        const RECT r = rect_in_parent(GetDlgItem(parent, place_));
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, parent, HMENU(), HINSTANCE(),
                                  nullptr);
        if (!window_) {
            return false;
        }
        SetWindowLongPtrW(window_, GWLP_ID, id_);
        width_ = r.right - r.left;
        if (made_ != nullptr) {
            made_->push_back(place_);
        }
        return true;
    }
    ::win::HWND GetBarWindow() const override { return window_; }
    void SetToolScale(double scale) override {
        const ::win::RECT r = rect_in_parent(window_);
        ::win::MoveWindow(window_, r.left, r.top, static_cast<int>(width_ * scale),
                          r.bottom - r.top, ::win::TRUE);
    }

private:
    int place_;
    int id_;
    std::vector<int>* made_;
    ::win::HWND window_ = ::win::HWND();
    int width_ = 0;
};

// The stand-in of a start-up bar by its place in the start-up order (quick bar, tools panel,
// tool options bar, status bar), on its frame in resource 750.
inline std::unique_ptr<StandInBar> make_stand_in_bar(int order, std::vector<int>* made = nullptr) {
    static constexpr int kFrames[][2] = {{1920, 3920}, {1898, 3898}, {1899, 3899}, {1939, 3939}};
    return std::make_unique<StandInBar>(kFrames[order][0], kFrames[order][1], made);
}

// The main window without its start-up, fitting or selection follow-up: only the bars a test
// hands it.
class BarsOnlyWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OnInitDialog() override { return true; }
    void OnFitToWindow(int) override {}
    void OnSelectionChanged(CQB_VemoSelectionList*, int) override {}
};

}  // namespace tarnix::test
