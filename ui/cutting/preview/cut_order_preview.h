// CQB_VemoControlCutPathSorterPreview: the cut order window's drawing of one job: the job in grey,
// then the sorter's entries drawn over it one by one as the playback reaches them, with the
// travel moves between them.
#pragma once

#include <cstdint>
#include <optional>

#include "document/page/preview_snap.h"
#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"

class CQB_VemoCutObjectSorter;
class CQB_VemoCutObjectSorterEntry;
class CQB_VemoCutPathSorterDialog;

class CQB_VemoControlCutPathSorterPreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_CUTSORT_PREVIEW";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    // Flags of DrawAllPaths.
    static constexpr std::uint32_t kFilled = 0x4;
    static constexpr std::uint32_t kFilledDrawFlags = 0x20016;
    static constexpr std::uint32_t kOutlineDrawFlags = 0x20214;
    // Show states of an entry, and their colours (0x00BBGGRR).
    enum ShowState : std::int32_t {
        kShowPlain = 0,
        kShowHalfMove = 1,
        kShowFullMove = 2,
        kShowGreen = 3,
        kShowRed = 4,
    };
    static constexpr std::uint32_t kHalfMoveColor = 0x890088;
    static constexpr std::uint32_t kGreen = 0x00FF00;
    static constexpr std::uint32_t kRed = 0x0000FF;
    static constexpr std::uint32_t kBlack = 0x000000;

    // host: the cut order window (animation state, current job, document), not owned.
    explicit CQB_VemoControlCutPathSorterPreview(CQB_VemoCutPathSorterDialog* host);
    ~CQB_VemoControlCutPathSorterPreview() override;

    bool OnAttached() override;
    virtual void Paint();
    virtual void OnClick() {}
    // Shows the sorter's objects afresh (null shows nothing); true.
    virtual bool SetSorter(CQB_VemoCutObjectSorter* sorter, std::uint32_t flags);
    virtual void Hook() {}
    // The job in grey, fitted into the drawing box, then kept as the snapshot.
    virtual void DrawAllPaths(std::uint32_t flags);

    // The entry by its show state, then a group entry's children by theirs.
    void DrawEntry(const CQB_VemoCutObjectSorterEntry& entry);
    // The travel move from the previous entry's start (the cutter's origin for the first) to the
    // entry's start, or to half way.
    void DrawMove(const CQB_VemoCutObjectSorterEntry* previous,
                  const CQB_VemoCutObjectSorterEntry& entry, std::uint32_t color, bool half);
    void DrawEntryPath(const CQB_VemoCutObjectSorterEntry& entry, std::uint32_t color);
    // Where a travel move starts (internal units): the previous entry's start, else the
    // cutter's origin.
    void MoveStart(const CQB_VemoCutObjectSorterEntry* previous, double* x, double* y) const;
    // The plain job again, as DrawAllPaths left it.
    void RestoreSnapshot();
    // The drawing box inside the client area: left, top, right, bottom.
    void DrawingBox(int box[4]) const;

    CQB_DrawContext& Working() { return working_.Context(); }
    CQB_DrawContext& Snapshot() { return snapshot_.Context(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const CQB_VemoPreviewList& PreviewList() const { return preview_list_; }
    CQB_VemoCutObjectSorter* Sorter() const { return sorter_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void fit_surfaces(int width, int height);
    void stroke_sub_path(const CQB_VemoSubPath& path, std::uint32_t color);

    tarnix::ui::BackBuffer working_;
    tarnix::ui::BackBuffer snapshot_;
    int width_ = 0;
    int height_ = 0;
    CQB_VemoPreviewList preview_list_;
    CQB_VemoCutPathSorterDialog* host_;
    CQB_VemoCutObjectSorter* sorter_ = nullptr;
};
