// Entry point of the Tarnix program: reads the arguments, picks the backend, loads the resources
// and starts the shell.
#include <clocale>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_callbacks.h"
#include "app/script/runner.h"
#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "formats/project/undo_codec.h"
#include "formats/svg/svg_import_service.h"
#include "framework/app/application.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "library/entries/pattern_importer.h"
#include "operations/curve_fitter.h"
#include "operations/derived_geometry_service.h"
#include "operations/eraser_booleans.h"
#include "operations/freehand_fit.h"
#include "operations/remove_double_lines.h"
#include "operations/rhinestone_counter.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"
#include "resources/resource_pack_data.h"
#include "ui/cutting/controller/jog_pad_window.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/cutting/settings/material_controls_script.h"

namespace {

using namespace ::win;

std::wstring wide_argument(const std::string& arg) {
    return CQB_WString::FromUtf8(arg.c_str()).ToStdWString();
}

// The arguments as one wide text, each quoted when it holds a space. It cannot be split back
// exactly (a name may hold a quote): the command-line step takes the list itself.
std::wstring command_line_of(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (const std::wstring& text : args) {
        if (!line.empty()) {
            line += L' ';
        }
        line += text.find(L' ') != std::wstring::npos ? L"\"" + text + L"\"" : text;
    }
    return line;
}

// The lower layers' services that the layers above them provide.
void install_services() {
    // Path lists refit their outlines with the operations' curve fitter.
    tarnix::operations::register_curve_fitter();
    tarnix::operations::install_derived_geometry();
    // The eraser tool's merge and erase run through the boolean operations.
    tarnix::operations::register_eraser_booleans();
    // The selection counts the stones of its rhinestone layouts through the operations layer.
    tarnix::operations::install_rhinestone_counter();
    // Traced shapes lose their doubled outlines through the operations layer.
    tarnix::operations::install_trace_double_line_remover();
    // Image objects and fill patterns read picture files through the media importers; brush
    // strokes are traced and pencil strokes fitted by the layers above the object model.
    static const std::unique_ptr<CQB_MediaImporterRegistry> media_importers =
        CreateMediaImporterRegistry();
    // A native pattern file reads as the picture it carries.
    tarnix::library::register_pattern_importer(*media_importers);
    tarnix::imaging::install_picture_services(media_importers.get());
    tarnix::app::run_options().media_importers = media_importers.get();
    tarnix::operations::install_freehand_fitter();
    // Undo actions write and read their records with the project format's elements.
    tarnix::formats::install_undo_codec();
    // The blur trace and the extrusion bring their traces back through the SVG importer.
    tarnix::formats::install_svg_import_service();
}

}  // namespace

int main(int argc, char** argv) {
    // Texts follow the user's character set; numbers stay in the C locale everywhere.
    std::setlocale(LC_CTYPE, "");
    install_services();
    bool headless = false;
    tarnix::app::RunOptions& options = tarnix::app::run_options();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
            options.keep_made_size = true;
        } else if (a == "--nosplash") {
            options.show_splash = false;
        } else if (a == "--script" && i + 1 < argc && std::string(argv[i + 1]) == "help") {
            return tarnix::app::script::print_verbs(std::cout, std::cerr) ? 0 : 1;
        } else if (a == "--script" && i + 1 < argc) {
            if (!tarnix::app::script::read_script(argv[++i])) {
                std::cerr << "tarnix: cannot read the script " << argv[i] << "\n";
                return 1;
            }
        } else if (a == "--png" && i + 1 < argc) {
            tarnix::app::script::add_step(std::string("png ") + argv[++i]);
        } else {
            options.arguments.push_back(wide_argument(a));
        }
    }
    if (headless) {
        tarnix::app::script::run_headless();
        auto backend = std::make_unique<tarnix::platform::HeadlessBackend>();
        backend->set_idle_handler(tarnix::app::script::run_script_step);
        tarnix::platform::set_backend(std::move(backend));
    } else {
        std::string error;
        // Without a script the person at the display drives the program alone.
        auto backend = tarnix::platform::create_gdk_backend(
            &error, !tarnix::app::script::has_steps() ? std::function<bool()>()
                                                      : tarnix::app::script::run_script_step);
        if (!backend) {
            std::cerr << "tarnix: no display (" << error << "); try --headless\n";
            return 1;
        }
        tarnix::platform::set_backend(std::move(backend));
    }
    std::string error;
    auto pack =
        tarnix::res::ResourcePack::read(tarnix::resources::embedded_resource_pack(), &error);
    if (!pack) {
        std::cerr << "tarnix: damaged resources: " << error << "\n";
        return 1;
    }
    HINSTANCE module = tarnix::platform::load_resource_module(std::move(pack));
    tarnix::platform::set_program_module(module);
    RegisterAppCallbacks({tarnix::app::OnAppInit, tarnix::app::OnAppRun, tarnix::app::OnAppExit});
    std::wstring line = command_line_of(options.arguments);
    int code = WinMain(module, HINSTANCE(), line.c_str(), SW_SHOW);
    tarnix::ui::close_material_controls();
    tarnix::ui::close_jog_pad();
    tarnix::ui::close_cut_settings();
    tarnix::platform::set_backend(nullptr);
    tarnix::platform::set_clock(nullptr);
    return code;
}
