// The camera scan script steps.
#include "app/iscan_script.h"

#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/objects/containers.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/worker_thread.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/scan/iscan_analysis.h"
#include "platform/sys/web_camera.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

namespace {

// "DAV i-Scan", the command's name.
constexpr unsigned kIScanString = 9275;

}  // namespace

bool load_script_picture(const CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path,
                         CQB_Image& out) {
    const CQB_MediaImporterRegistry* registry = workspace.GetMediaImporters();
    std::unique_ptr<CQB_MediaImporter> importer = registry ? registry->LoadFile(path) : nullptr;
    if (!importer || !importer->Load(path)) {
        return false;
    }
    const int bits = importer->GetBitsPerPixel() == 32 ? 32 : 24;
    return importer->CopyToImage(0, out, nullptr, bits);
}

std::string run_iscan_photo_step(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    if (!tarnix::ui::current_page(workspace)) {
        return "iscan: no design open";
    }
    CQB_Image photograph;
    if (!load_script_picture(workspace, path, photograph)) {
        return "iscan: cannot read " + path.GetPathUtf8();
    }
    CQB_IScanAnalysis analysis;
    const bool scanned = RunBehindProgress(
        workspace.GetWindowHandle(), [&] { return ProcessIScanImage(analysis, photograph); });
    if (!scanned) {
        if (analysis.failed_stage == 0) {
            return "iscan: " + (analysis.error.empty() ? std::string("failed") : analysis.error);
        }
        return "iscan: failed at stage " + std::to_string(analysis.failed_stage);
    }
    std::unique_ptr<CQB_VemoObjectGroup> group = MakeIScanGroup(analysis);
    // The progress window's loop may have switched the current design; the group goes on the
    // page that is current now, whose history takes the step.
    CQB_VemoPage* page = tarnix::ui::current_page(workspace);
    bool placed = false;
    if (group && page) {
        workspace.RecordUndoStep(CQB_WString(kIScanString), 0, [&](CQB_UndoAction_Vemo& action) {
            if (page->AddObject(group.get(), 0, &action)) {
                (void)group.release();  // the page owns it now
                placed = true;
            }
        });
    }
    return placed ? "iscan: placed" : "iscan: not placed";
}

std::string run_camera_still_step(CQB_VemoWorkspaceUI& workspace, std::istream& line) {
    std::string name;
    std::string path;
    if (!(line >> std::quoted(name)) || !std::getline(line >> std::ws, path) || path.empty()) {
        return "camera-still needs \"NAME\" PATH";
    }
    const CQB_FilePath file(CQB_WString::FromUtf8(path.c_str()).c_str());
    CQB_Image picture;
    if (!load_script_picture(workspace, file, picture)) {
        return "camera-still: cannot read " + path;
    }
    CQB_WebCamera::Frame frame;
    frame.width = static_cast<int>(picture.width);
    frame.height = static_cast<int>(picture.height);
    frame.pixels.resize(std::size_t(picture.width) * picture.height);
    const std::size_t step = picture.bits_per_pixel / 8;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const std::uint8_t* p = picture.pixels.get() + i * step;
        frame.pixels[i] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    const CQB_WString wide = CQB_WString::FromUtf8(name.c_str());
    if (!CQB_WebCamera::AddStillSource(std::wstring(wide.c_str()), frame)) {
        return "camera-still: cannot use " + path;
    }
    return "camera-still: " + name + " " + std::to_string(frame.width) + " x " +
           std::to_string(frame.height);
}

namespace {

void iscan_verb(script::Step& s) {
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    if (!workspace) {
        std::cerr << "tarnix: " << s.verb << ": no workspace\n";
    } else if (s.verb == "iscan-photo") {
        std::cout << run_iscan_photo_step(*workspace, script::script_path(s.rest())) << "\n";
    } else {
        std::cout << run_camera_still_step(*workspace, s.line) << "\n";
    }
}

const script::VerbTable kIscanVerbs{
    "Camera scan",
    "",
    {{"iscan-photo", "iscan-photo PATH", iscan_verb,
      "the i-Scan dialog's scan of a photograph; prints what it found"},
     {"camera-still", "camera-still NAME PATH", iscan_verb,
      "a picture that the camera controls list as a camera"}}};

}  // namespace

}  // namespace tarnix::app
