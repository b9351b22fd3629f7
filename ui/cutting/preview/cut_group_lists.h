// The colour and layer assignment lists of the cut settings window: one 32-pixel row a group of
// the job list, with a check box that takes the group in or out of the cut, a swatch or label and
// a thumbnail; dragging a row reorders the groups, and so the jobs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/font.h"
#include "core/draw/memory_canvas.h"
#include "cutting/jobs/cut_job_grouping.h"
#include "framework/controls/view_controls.h"
#include "platform/win/win_defs.h"

class CQB_VemoCutSettings2Dialog;

// The twins' one layout, drawing and click-and-drag scheme over rows of Group.
template <class Group>
class CQB_VemoCutGroupList : public CQB_ControlScrollViewContent {
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kContentWidth = 400;
    static constexpr int kInitialImageHeight = 1000;
    static constexpr int kCheckLeft = 4;
    static constexpr int kCheckRight = 20;
    static constexpr int kCheckSize = 16;
    // A press that moves further than this either way starts a drag.
    static constexpr int kDragSlop = 5;
    static constexpr unsigned kCheckIcon = 485;
    static constexpr int kFontSize = 10;
    static constexpr unsigned kRefreshFlag = 1;
    static constexpr ::win::COLORREF kBackground = ::win::RGB(50, 50, 50);
    static constexpr ::win::COLORREF kCurrentRow = ::win::RGB(181, 213, 255);
    static constexpr ::win::COLORREF kRow = ::win::RGB(200, 200, 200);
    enum DragState : int { kIdle = 0, kArmed = 1, kDragging = 2 };

    CQB_VemoCutGroupList(CQB_VemoCutSettings2Dialog* owner, int left_cell,
                         int row_height = kRowHeight, int content_width = kContentWidth);
    ~CQB_VemoCutGroupList() override;
    CQB_VemoCutGroupList(const CQB_VemoCutGroupList&) = delete;
    CQB_VemoCutGroupList& operator=(const CQB_VemoCutGroupList&) = delete;

    bool OnAttached() override;
    // The content width and the number of rows.
    void GetContentSize(int* width, int* height) const override;
    // ScrollTo: the scroll view takes the position, then the list redraws.
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;

    // The pane's scroll bar, whose range follows the rows that do not fit.
    void SetScrollBar(CQB_ControlScrollBar* bar) { bar_ = bar; }
    // Each group's thumbnail is drawn once and kept while its object list stays the same; off,
    // every paint draws them again.
    void SetThumbnailCache(bool on) {
        cache_thumbnails_ = on;
        thumbnails_.clear();
    }
    std::size_t CachedThumbnails() const { return thumbnails_.size(); }
    // Draws the visible rows into the list image and copies it to the window.
    void Redraw();
    void CancelDrag() { drag_state_ = kIdle; }

    // Mouse input in client coordinates.
    void OnButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnButtonUp();

    // Row 0 .. count - 1 of the container, in its order.
    int RowCount() const;
    Group* RowAt(int index) const;
    Group* GetCurrentRow() const { return current_; }
    void SetCurrentRow(Group* row) { current_ = row; }
    DragState GetDragState() const { return drag_state_; }
    int GetDragTarget() const { return target_row_; }
    // The scroll bar's range for the rows: 0 when all fit.
    int ScrollRange() const;
    int VisibleHeight() const;

    CQB_DrawContext& ListImage() { return image_; }
    CQB_DrawContext& Overlay() { return overlay_; }
    CQB_VemoCutSettings2Dialog* Owner() const { return owner_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

protected:
    virtual void collect_rows(std::vector<Group*>& rows) const = 0;
    virtual bool is_enabled(const Group& group) const = 0;
    virtual void toggle(Group& group) = 0;
    virtual bool move_row(int from, int to) = 0;
    virtual void draw_content(const Group& group, int top) = 0;
    // Every button press, with the row under it or none.
    virtual void on_press(Group* row) {}

    // Sets the bar's range and scrolls to the top, which redraws.
    void reset_scrolling();
    // The list shows `groups` in `held`: another set drops the current row and any drag; kept
    // thumbnails go and the list scrolls back to the top.
    template <class Groups>
    void show_groups(Groups*& held, Groups* groups) {
        if (groups != held) {
            current_ = nullptr;
            drag_state_ = kIdle;
        }
        held = groups;
        forget_thumbnails();
        reset_scrolling();
    }
    // After a toggle or a drop: the window's cut preview collects the groups again.
    virtual void refresh_owner();
    void present(CQB_DrawContext& source);
    void draw_row_frame(const Group& group, int top);
    // `group` keys the cache; the picture depends on the objects alone.
    // The groups were rebuilt: no kept thumbnail can be trusted by its key.
    void forget_thumbnails() { thumbnails_.clear(); }
    void draw_thumbnail(const void* group, const std::vector<CQB_VemoObject*>& objects, int left,
                        int top);

    CQB_VemoCutSettings2Dialog* owner_;
    CQB_ControlScrollBar* bar_ = nullptr;
    mutable std::vector<Group*> rows_;
    Group* current_ = nullptr;
    DragState drag_state_ = kIdle;
    int start_row_ = 0;
    int target_row_ = 0;
    ::win::POINT down_{};
    int left_cell_;
    int row_height_;
    int content_width_;
    CQB_DrawContext image_;
    CQB_DrawContext overlay_;
    CQB_IconRecord check_icon_{};
    CQB_Font font_;
    int reported_rows_ = -1;

private:
    struct Thumbnail {
        std::vector<CQB_VemoObject*> objects;
        std::unique_ptr<CQB_DrawContext> image;
    };
    bool cache_thumbnails_ = true;
    std::unordered_map<const void*, Thumbnail> thumbnails_;
};

class CQB_VemoControlCutColors : public CQB_VemoCutGroupList<CQB_VemoCutByColor::ColorGroup> {
public:
    using Group = CQB_VemoCutByColor::ColorGroup;
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLCUTCOLORS";
    static constexpr unsigned kFocusOn = 5;  // left down, right up
    static constexpr int kLeftCell = 56;
    static constexpr int kSwatchLeft = 28;
    static constexpr int kSwatchRight = 48;
    static constexpr int kThumbnailLeft = 60;

    explicit CQB_VemoControlCutColors(CQB_VemoCutSettings2Dialog* owner);

    void SetGroups(CQB_VemoCutByColor::CUT_COLOR_GROUPS* groups);
    CQB_VemoCutByColor::CUT_COLOR_GROUPS* GetGroups() const { return groups_; }

protected:
    void collect_rows(std::vector<Group*>& rows) const override;
    bool is_enabled(const Group& group) const override { return group.enabled != 0; }
    void toggle(Group& group) override { group.enabled = group.enabled != 0 ? 0 : 1; }
    bool move_row(int from, int to) override;
    void draw_content(const Group& group, int top) override;

private:
    void draw_swatch(const Group& group, const ::win::RECT& swatch);

    CQB_VemoCutByColor::CUT_COLOR_GROUPS* groups_ = nullptr;
};

class CQB_VemoControlCutLayers
    : public CQB_VemoCutGroupList<CQB_VemoCutByMaterialPreset::Entry> {
public:
    using Group = CQB_VemoCutByMaterialPreset::Entry;
    using RowListener = std::function<void(Group*)>;
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLCUTLAYERS";
    static constexpr unsigned kFocusOn = 5;
    static constexpr int kLeftCell = 28;
    static constexpr int kThumbnailLeft = 32;
    static constexpr int kLabelLeft = 70;

    explicit CQB_VemoControlCutLayers(CQB_VemoCutSettings2Dialog* owner);

    void SetGroups(CQB_VemoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS* groups);
    CQB_VemoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS* GetGroups() const { return groups_; }
    // The layers pane's OnLayerRowSelected.
    void SetRowListener(RowListener listener) { listener_ = std::move(listener); }
    // "< Default >" for an empty name, " (Tool 2)" after it for the second tool.
    static std::wstring RowLabel(const Group& group);

protected:
    void collect_rows(std::vector<Group*>& rows) const override;
    bool is_enabled(const Group& group) const override { return group.enabled != 0; }
    void toggle(Group& group) override { group.SetEnabledRecursive(group.enabled == 0); }
    bool move_row(int from, int to) override;
    void draw_content(const Group& group, int top) override;
    void on_press(Group* row) override;

private:
    CQB_VemoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS* groups_ = nullptr;
    RowListener listener_;
};
