// The "pattern-report" script step: the active "Pattern Fill" window read through its controls.
#include "app/pattern_script.h"

#include <fstream>
#include <iostream>
#include <string>

#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "library/entries/file_entry.h"
#include "platform/win/window.h"
#include "ui/library/pattern_window.h"

namespace tarnix::app {
namespace {

std::string pattern_text_utf8(const std::wstring& text) {
    return CQB_WString(text.c_str()).ToUtf8StdString();
}

}  // namespace

bool write_pattern_report(const std::string& path) {
    using Window = CQB_VemoMyPatternsDialog;
    auto* window = dynamic_cast<Window*>(CQB_Dialog::FromHandle(::win::GetActiveWindow()));
    if (window == nullptr) {
        return false;
    }
    std::ofstream out(path);
    if (!out) {
        return false;
    }
    const CQB_VemoChosenPattern* chosen = window->ChosenPattern();
    const char* kind = chosen == nullptr                         ? "none"
                       : chosen->entry_type == kEntryVemoPattern ? "native"
                       : chosen->entry_type == kEntryPattern     ? "image"
                                                                 : "other";
    out << "tab " << window->CurrentView() << "\n";
    out << "chosen " << (chosen != nullptr ? pattern_text_utf8(chosen->title) : std::string("-"))
        << "\n";
    out << "kind " << kind << "\n";
    const struct {
        const char* name;
        int item;
    } kLengths[] = {{"x", Window::kXItem},
                    {"y", Window::kYItem},
                    {"width", Window::kWidthItem},
                    {"height", Window::kHeightItem}};
    for (const auto& length : kLengths) {
        out << length.name << " " << pattern_text_utf8(window->Box(length.item).GetText()) << "\n";
    }
    out << "rotate " << pattern_text_utf8(window->PlainBox(Window::kRotateItem).GetText()) << "\n";
    out << "skew " << pattern_text_utf8(window->PlainBox(Window::kSkewItem).GetText()) << "\n";
    const struct {
        const char* name;
        int item;
    } kUnits[] = {{"x-unit", Window::kXUnitItem},
                  {"y-unit", Window::kYUnitItem},
                  {"width-unit", Window::kWidthUnitItem},
                  {"height-unit", Window::kHeightUnitItem},
                  {"offset-unit", Window::kOffsetUnitItem}};
    for (const auto& unit : kUnits) {
        out << unit.name << " " << pattern_text_utf8(window->Label(unit.item).GetText()) << "\n";
    }
    CQB_ControlEditBox& offset = window->PlainBox(Window::kOffsetItem);
    out << "offset-kind " << window->OffsetKinds().GetSelection() << "\n";
    out << "offset-enabled " << (::win::IsWindowEnabled(offset.GetHwnd()) ? 1 : 0) << "\n";
    out << "offset " << pattern_text_utf8(offset.GetText()) << "\n";
    out << "mirror-h " << (window->MirrorBox(true).GetCheck() ? 1 : 0) << "\n";
    out << "mirror-v " << (window->MirrorBox(false).GetCheck() ? 1 : 0) << "\n";
    out << "picture " << (window->ShowsPicture() ? 1 : 0) << "\n";
    return static_cast<bool>(out);
}

namespace {

void pattern_report_verb(script::Step& s) {
    const std::string path = s.rest();
    if (!write_pattern_report(path)) {
        std::cerr << "tarnix: pattern-report: no Pattern Fill window or cannot write " << path
                  << "\n";
    }
}

const script::VerbTable kPatternVerbs{
    "Pattern Fill window",
    "`fill-stroke fill-type 2` on a selection without a pattern opens the window.",
    {{"pattern-report", "pattern-report PATH", pattern_report_verb,
      "with the window active, writes one \"NAME VALUE\" line each: `tab` (0 My Patterns, 1 "
      "Load Image), `chosen` (the chosen pattern's title, or \"-\"), `kind` (native, image or "
      "none), the texts of the boxes `x`, `y`, `width`, `height`, `rotate` and `skew`, the unit "
      "labels `x-unit`, `y-unit`, `width-unit`, `height-unit` and `offset-unit`, `offset-kind` (0 "
      "None, 1 Row Offset, 2 Column Offset), `offset-enabled` (0 or 1) and the `offset` box's "
      "text, `mirror-h` and `mirror-v` (0 or 1) and `picture` (1 when the preview shows a "
      "picture)"}}};

}  // namespace

}  // namespace tarnix::app
