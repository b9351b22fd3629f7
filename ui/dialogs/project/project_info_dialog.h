// Project Info: the notes a project file carries (title, author, e-mail, website, notes), edited
// on the first tab, and the fill colours, fonts and rhinestones the design uses, for one page or
// all pages, on the other three.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/dialogs/project/project_stats.h"

class CQB_VemoDialogHost;
class CQB_VemoDocument;
class CQB_VemoProjectInfoDialog;

class CQB_VemoProjectInfoPane_Notes : public CQB_Dialog {
public:
    static constexpr int kResource = 880;
    static constexpr int kItem = 2201;
    static constexpr int kTitle = 1292;
    static constexpr int kAuthor = 1293;
    static constexpr int kEmail = 1294;
    static constexpr int kWebsite = 1295;
    static constexpr int kNotes = 1296;
    // The most characters taken from a one-line box and from the notes.
    static constexpr std::size_t kMaxFieldChars = 511;
    static constexpr std::size_t kMaxNotesChars = 1023;

    explicit CQB_VemoProjectInfoPane_Notes(CQB_VemoProjectInfoDialog* dialog) : dialog_(dialog) {}

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;

private:
    CQB_VemoProjectInfoDialog* dialog_;
    CQB_ControlEditBox title_;
    CQB_ControlEditBox author_;
    CQB_ControlEditBox email_;
    CQB_ControlEditBox website_;
    CQB_ControlTextViewBox notes_;
};

// A statistics pane: the scope list ("All Pages", then the pages), the total and the table.
class CQB_VemoProjectInfoStatsPane : public CQB_Dialog {
public:
    struct Column {
        unsigned string_id;  // 0: `text`
        const wchar_t* text;
        int width;
    };
    struct Layout {
        int resource;
        int item;
        int scope;
        int total;
        int table;
        bool swatches;
        std::vector<Column> columns;
    };

    CQB_VemoProjectInfoStatsPane(CQB_VemoProjectInfoDialog* dialog, Layout layout);
    ~CQB_VemoProjectInfoStatsPane() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    // The image list, the columns and the scope entries; every page enters the cache unknown.
    void FillLists();
    void LoadValues() override;
    bool StoreValues() override { return true; }
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Shows the scope list's entry: 0 all pages, n page n - 1.
    void ShowSelectedScope();
    void FillTable(const tarnix::ui::StatsTable& table);

    const Layout& GetLayout() const { return layout_; }
    CQB_ControlDropList& ScopeList() { return scope_; }
    CQB_ControlListView& Table() { return table_; }
    CQB_ControlStaticText& Total() { return total_; }

protected:
    virtual void ResetResults(const std::vector<CQB_VemoPage*>& pages) = 0;
    virtual tarnix::ui::StatsTable PageTable(CQB_VemoPage* page) = 0;
    virtual tarnix::ui::StatsTable AllPagesTable() = 0;

private:
    std::vector<CQB_VemoPage*> pages() const;

    CQB_VemoProjectInfoDialog* dialog_;
    Layout layout_;
    CQB_ControlDropList scope_;
    CQB_ControlStaticText total_;
    CQB_ControlListView table_;
};

// A statistics pane over one kind of per-page result.
template <class Result>
class CQB_VemoProjectInfoCountPane : public CQB_VemoProjectInfoStatsPane {
public:
    using Cache = tarnix::ui::PageResultCache<Result>;
    using Show = tarnix::ui::StatsTable (*)(const Result&);

    CQB_VemoProjectInfoCountPane(CQB_VemoProjectInfoDialog* dialog, Layout layout,
                                 typename Cache::Count count, typename Cache::Merge merge,
                                 Show show)
        : CQB_VemoProjectInfoStatsPane(dialog, std::move(layout)),
          cache_(std::move(count), std::move(merge)),
          show_(show) {}

    Cache& Results() { return cache_; }

protected:
    void ResetResults(const std::vector<CQB_VemoPage*>& pages) override { cache_.Reset(pages); }
    tarnix::ui::StatsTable PageTable(CQB_VemoPage* page) override {
        const Result* result = cache_.ForPage(page);
        return result ? show_(*result) : tarnix::ui::StatsTable{};
    }
    tarnix::ui::StatsTable AllPagesTable() override { return show_(cache_.AllPages()); }

private:
    Cache cache_;
    Show show_;
};

class CQB_VemoProjectInfoPane_Colors : public CQB_VemoProjectInfoCountPane<CQB_VemoColorCountMap> {
public:
    static constexpr int kResource = 881;
    static constexpr int kItem = 2204;
    static constexpr int kScope = 1807;
    static constexpr int kTotal = 2103;
    static constexpr int kTable = 1600;
    explicit CQB_VemoProjectInfoPane_Colors(CQB_VemoProjectInfoDialog* dialog);
};

class CQB_VemoProjectInfoPane_Fonts : public CQB_VemoProjectInfoCountPane<CQB_VemoFontUsageList> {
public:
    static constexpr int kResource = 882;
    static constexpr int kItem = 2202;
    static constexpr int kScope = 2099;
    static constexpr int kTotal = 2100;
    static constexpr int kTable = 2101;
    explicit CQB_VemoProjectInfoPane_Fonts(CQB_VemoProjectInfoDialog* dialog);
};

class CQB_VemoProjectInfoPane_Rhinestones
    : public CQB_VemoProjectInfoCountPane<CQB_VemoStoneCount> {
public:
    static constexpr int kResource = 883;
    static constexpr int kItem = 2203;
    static constexpr int kScope = 1807;
    static constexpr int kTotal = 2102;
    static constexpr int kTable = 1600;
    explicit CQB_VemoProjectInfoPane_Rhinestones(CQB_VemoProjectInfoDialog* dialog);
};

class CQB_VemoProjectInfoDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 878;
    static constexpr int kDialogNumber = 2200;
    static constexpr int kTab = 2098;
    enum Tab : int { kNotesTab = 0, kColorsTab = 1, kFontsTab = 2, kRhinestonesTab = 3 };

    CQB_VemoProjectInfoDialog(CQB_VemoDialogHost* main_window, CQB_VemoDocument* document);
    ~CQB_VemoProjectInfoDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void FillLists();
    void CreatePanes();
    void LoadValues() override;
    // The notes pane stores the edited texts; false stops at the first pane that refuses.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnSize(unsigned width, unsigned height) override;
    // Refreshes the side bar's information mark and ends the dialog.
    void CloseAndRefreshSideBar(int result);

    CQB_VemoDocument* Document() const { return document_; }
    CQB_ControlTab& TabControl() { return tab_; }
    CQB_VemoProjectInfoPane_Notes& Notes() { return notes_; }
    CQB_VemoProjectInfoPane_Colors& Colors() { return colors_; }
    CQB_VemoProjectInfoPane_Fonts& Fonts() { return fonts_; }
    CQB_VemoProjectInfoPane_Rhinestones& Rhinestones() { return rhinestones_; }

private:
    CQB_VemoDialogHost* main_window_;
    CQB_VemoDocument* document_;
    CQB_ControlTab tab_;
    CQB_VemoProjectInfoPane_Notes notes_;
    CQB_VemoProjectInfoPane_Colors colors_;
    CQB_VemoProjectInfoPane_Fonts fonts_;
    CQB_VemoProjectInfoPane_Rhinestones rhinestones_;
    CQB_ToolTip tooltip_;
    // Stays empty: resizing moves nothing.
    CQB_DialogAnchorList anchors_;
};
