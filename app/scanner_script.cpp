// The flatbed scanner's script steps.
#include "app/scanner_script.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/iscan_script.h"
#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "imaging/scan/rectify.h"
#include "imaging/scan/scanner.h"
#include "platform/sys/atomic_file.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app {

namespace {

CQB_FilePath scanner_script_path(const std::string& path) {
    return CQB_FilePath(CQB_WString::FromUtf8(path.c_str()).c_str());
}

bool in_scan_range(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

std::string list_scanners(std::istream& line) {
    std::string path;
    std::getline(line >> std::ws, path);
    if (path.empty()) {
        return "scanner list needs PATH";
    }
    CQB_ScannerTwain scanner;
    const bool found = scanner.Open();
    std::ofstream out(path);
    for (const CQB_ScanDevice& device : scanner.GetDevices()) {
        out << device.name << '\t' << device.vendor << ' ' << device.model << '\n';
    }
    if (!out) {
        return "scanner: cannot write " + path;
    }
    if (!found) {
        return "scanner: " + scanner.GetError();
    }
    return "scanner: " + std::to_string(scanner.GetDevices().size()) + " found";
}

std::string scan_page(std::istream& line) {
    std::string name;
    CQB_ScanSettings settings;
    std::string path;
    if (!(line >> name >> settings.resolution >> settings.width >> settings.height) ||
        !std::getline(line >> std::ws, path) || path.empty()) {
        return "scanner scan needs NAME DPI WIDTH HEIGHT PATH";
    }
    if (!in_scan_range(settings.resolution, 1, 9600) || !in_scan_range(settings.width, 0.01, 100) ||
        !in_scan_range(settings.height, 0.01, 100)) {
        return "scanner: DPI is 1 to 9600, WIDTH and HEIGHT 0.01 to 100 inches";
    }
    CQB_ScannerTwain scanner;
    std::unique_ptr<CQB_Image> page;
    scanner.owner_data = &page;
    scanner.image_callback = [](std::unique_ptr<CQB_Image> image, const CQB_ScanImageInfo&,
                                void* owner) {
        *static_cast<std::unique_ptr<CQB_Image>*>(owner) = std::move(image);
    };
    if (!scanner.Open() || !scanner.SelectSource(name) || !scanner.ApplySettings(settings) ||
        !scanner.Acquire(true) || !page) {
        const std::string error = scanner.GetError();
        return "scanner: " + (error.empty() ? std::string("no page") : error);
    }
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> png = EncodeImageToPng(*page, size);
    if (!png || !tarnix::platform::replace_file_atomically(path, png.get(), size)) {
        return "scanner: cannot write " + path;
    }
    return "scanner: " + std::to_string(page->width) + " x " + std::to_string(page->height) +
           " pixels, " + std::to_string(page->bits_per_pixel) + " bits";
}

}  // namespace

std::string run_scanner_step(std::istream& line) {
    std::string what;
    line >> what;
    if (what == "list") {
        return list_scanners(line);
    }
    if (what == "scan") {
        return scan_page(line);
    }
    return "scanner needs list PATH or scan NAME DPI WIDTH HEIGHT PATH";
}

std::string run_rectify_step(const CQB_VemoWorkspaceUI& workspace, std::istream& line) {
    std::string in;
    CQB_ScanRectifyParams params;
    std::string out;
    line >> in;
    for (auto& corner : params.corners) {
        line >> corner[0] >> corner[1];
    }
    if (!(line >> params.mat_width >> params.mat_height >> params.resolution) ||
        !std::getline(line >> std::ws, out) || out.empty()) {
        return "rectify needs IN X1 Y1 X2 Y2 X3 Y3 X4 Y4 WIDTH HEIGHT DPI OUT";
    }
    CQB_Image scan;
    if (!load_script_picture(workspace, scanner_script_path(in), scan)) {
        return "rectify: cannot read " + in;
    }
    params.output_path = std::make_unique<CQB_FilePath>(scanner_script_path(out));
    CQB_Image straightened;
    std::string error;
    if (!RectifyScannedMat(scan, params, &straightened, &error)) {
        return "rectify: " + error;
    }
    return "rectify: " + std::to_string(straightened.width) + " x " +
           std::to_string(straightened.height);
}

namespace {

void scanner_verb(script::Step& s) {
    std::cout << run_scanner_step(s.line) << "\n";
}

void rectify_verb(script::Step& s) {
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    if (!workspace) {
        std::cerr << "tarnix: rectify: no workspace\n";
    } else {
        std::cout << run_rectify_step(*workspace, s.line) << "\n";
    }
}

const script::VerbTable kScannerVerbs{
    "Flatbed scanner",
    "The scanner library reads its configuration from the usual place; a folder whose "
    "`dll.conf` holds only \"test\" gives SANE's two test scanners.",
    {{"scanner", "scanner list PATH | scanner scan NAME DPI WIDTH HEIGHT PATH", scanner_verb,
      "list writes one \"NAME<TAB>VENDOR MODEL\" line per local scanner and prints how many; scan "
      "scans a colour page of WIDTH x HEIGHT inches from the top-left corner at DPI (1 to 9600; "
      "sizes 0.01 to 100) and writes it as PNG"},
     {"rectify", "rectify IN X1 Y1 X2 Y2 X3 Y3 X4 Y4 WIDTH HEIGHT DPI OUT", rectify_verb,
      "a scanned picture straightened to the mat at DPI, written to OUT by its extension; prints "
      "\"rectify: W x H\" or the reason"}}};

}  // namespace

}  // namespace tarnix::app
