// Script steps of the Fill and stroke section's changes.
#include "app/fill_stroke_script.h"

#include <ostream>
#include <sstream>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "platform/win/window.h"
#include "ui/controls/swatch_button.h"
#include "ui/mainwindow/appearance_host.h"
#include "ui/panels/properties/fill_stroke_apply.h"
#include "ui/panels/properties/fill_stroke_section.h"

using namespace ::win;

namespace tarnix::app {

namespace {

constexpr int kFillItem = 31204;
constexpr int kStrokeItem = 31206;

// Hidden buttons for the swatches, gone with the step.
class Buttons {
public:
    explicit Buttons(HWND main) : main_(main) {}
    ~Buttons() {
        for (HWND w : windows_) {
            DestroyWindow(w);
        }
    }
    bool attach(CQB_Control& control, int id) {
        HWND hwnd = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_BITMAP, 0, 0, 40, 20, main_,
                                    HMENU(static_cast<std::uint64_t>(id)), HINSTANCE(), nullptr);
        if (!hwnd) {
            return false;
        }
        windows_.push_back(hwnd);
        return control.AttachToDialogItem(id, main_, 0);
    }

private:
    HWND main_;
    std::vector<HWND> windows_;
};

std::string item(const std::vector<std::wstring>& items, int index) {
    return index >= 0 && std::size_t(index) < items.size()
               ? CQB_WString(items[std::size_t(index)].c_str()).ToUtf8StdString()
               : std::string("?");
}

int number(const std::string& text) {
    std::istringstream in(text);
    int value = -1;
    in >> value;
    return value;
}

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

bool run_fill_stroke_step(CQB_VemoWorkspaceUI& workspace, const std::string& action,
                          const std::string& value, std::ostream& report) {
    // The swatch buttons ask the editor, made after them.
    struct Forward : CQB_VemoSwatchOwner {
        void ShowPatternChooser() override { editor->ShowPatternChooser(); }
        void ShowGradientEditor() override { editor->ShowGradientEditor(); }
        void ShowPenColorChooser() override { editor->ShowPenColorChooser(); }
        tarnix::ui::FillStrokeEditor* editor = nullptr;
    } owner;
    CQB_VemoControlFillButton4 fill(&owner);
    CQB_VemoControlStrokeButton4 stroke(&owner);
    Buttons buttons(workspace.GetHwnd());
    if (!buttons.attach(fill, kFillItem) || !buttons.attach(stroke, kStrokeItem)) {
        return false;
    }
    tarnix::ui::FillStrokeDisplay display(fill, stroke);
    display.InitLists();
    CQB_VemoAppearanceHost host(workspace);
    tarnix::ui::FillStrokeEditor editor(host, display, fill, stroke);
    owner.editor = &editor;
    display.Refresh(editor.CurrentPage(), tarnix::ui::ProgramLineStyles());

    tarnix::ui::FillStrokeShown& shown = display.Shown();
    if (action == "fill-type") {
        shown.fill_type = number(value);
        editor.OnFillTypeChosen();
    } else if (action == "stroke-type") {
        shown.stroke_type = number(value);
        editor.OnStrokeTypeChosen();
    } else if (action == "fill-opacity" || action == "stroke-opacity") {
        const bool is_fill = action == "fill-opacity";
        (is_fill ? shown.fill_opacity : shown.stroke_opacity) = number(value);
        is_fill ? editor.OnFillOpacityChanged() : editor.OnStrokeOpacityChanged();
    } else if (action == "fill-opacity-drag") {
        std::istringstream in(value);
        int from = 0;
        int to = 0;
        if (!(in >> from >> to)) {
            return false;
        }
        for (int i = 0; i < 10; ++i) {
            shown.fill_opacity = from + (to - from) * i / 9;
            editor.OnFillOpacityChanged(false);
        }
        editor.OnFillOpacityChanged(true);
    } else if (action == "width") {
        shown.width_text = wide(value);
        editor.OnWidthChanged();
    } else if (action == "miter") {
        shown.miter_text = wide(value);
        editor.OnMiterChanged();
    } else if (action == "cap") {
        editor.OnCapChosen(number(value));
    } else if (action == "join") {
        editor.OnJoinChosen(number(value));
    } else if (action == "line-style" || action == "edit-line-style") {
        shown.line_style = number(value);
        action == "line-style" ? editor.OnLineStyleChosen() : editor.OnEditLineStyle();
    } else if (action != "report") {
        return false;
    }

    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    const CQB_UndoManager* history = document ? &document->GetUndoManager() : nullptr;
    const std::size_t steps = history ? history->GetCount() : 0;
    report << "fill-stroke fill " << item(shown.fill_types, shown.fill_type) << " kind "
           << fill.Kind() << " stroke " << item(shown.stroke_types, shown.stroke_type) << " kind "
           << stroke.Kind() << " opacity " << shown.fill_opacity << " " << shown.stroke_opacity
           << " width " << CQB_WString(shown.width_text.c_str()).ToUtf8StdString() << " steps "
           << steps << " last "
           << (steps ? history->GetAction(steps - 1)->name.ToUtf8StdString() : std::string("-"))
           << "\n";
    return true;
}

}  // namespace tarnix::app
