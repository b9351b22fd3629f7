// Fuzz target: font file bytes loaded through the main window's "Load Font File..." path, as a
// TrueType file (joins the process's fonts) and as an outline font file, the lists rebuilt.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/files/file_path.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "fuzz/fuzz_files.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

const std::string& load_font_folder() {
    static const std::string folder = tarnix::fuzz::make_work_folder("load-font");
    return folder;
}

// The boxes a person would see are counted, not shown.
class QuietWorkspace : public CQB_VemoWorkspaceUI {
public:
    QuietWorkspace() : CQB_VemoWorkspaceUI(nullptr) {}
    void ShowFontFileMessage(unsigned, unsigned, unsigned, const wchar_t*) override { ++shown; }
    int shown = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    static CQB_VemoFontCache lists;
    g_font_lists = &lists;
    QuietWorkspace workspace;
    ClearFontFaces();
    for (const char* name : {"/font.ttf", "/font.opf"}) {
        const std::string path = load_font_folder() + name;
        if (tarnix::fuzz::write_file(path, data, size)) {
            CQB_WString wide;
            wide.SetUtf8(path.c_str());
            workspace.LoadFontFile(CQB_FilePath(wide.c_str()));
            ClearFontFaces();
            std::remove(path.c_str());
        }
    }
    // Every answer came with exactly one box.
    if (workspace.shown != 2) {
        __builtin_trap();
    }
    g_font_lists = nullptr;
    return 0;
}
