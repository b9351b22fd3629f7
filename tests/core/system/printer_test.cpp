// CQB_Printer and the printer device contexts against private print daemons: one whose default
// queue is a letter-size page printer writing to a file, one without any queue.
#include "core/system/printer.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "core/system/debug_log.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer.h"
#include "platform/print/raw_print_queue.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class PrinterQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* server = std::getenv("TARNIX_TEST_CUPS_SERVER");
        if (server == nullptr) {
            GTEST_SKIP() << "no print daemon (run through ctest)";
        }
        folder_ = std::filesystem::path(server).parent_path().string();
        platform::set_print_server(folder_ + "/pages/cups.sock");
    }
    void TearDown() override { platform::set_print_server(""); }

    std::string queue_file() const { return folder_ + "/pages/letterpdf.out"; }
    // What the queue's file holds once the job has gone through (a few seconds at most).
    std::string printed(std::size_t at_least) const {
        std::string bytes;
        for (int i = 0; i < 100 && bytes.size() < at_least; ++i) {
            std::ifstream in(queue_file(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (bytes.size() < at_least) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return bytes;
    }
    // pdfinfo's answer for the bytes.
    std::string pdfinfo(const std::string& pdf) const {
        const std::string path = temp_.at("out.pdf");
        std::ofstream(path, std::ios::binary) << pdf;
        std::string out;
        if (FILE* p = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) {
                out += buffer;
            }
            pclose(p);
        }
        return out;
    }

    std::string folder_;
    TempFolder temp_;
};

TEST_F(PrinterQueueTest, WithoutPrinterTheDefaultsStayAndTheErrorIsLogged) {
    platform::set_print_server(folder_ + "/empty/cups.sock");
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(std::filesystem::path(temp_.at("p.log")).wstring().c_str())));
    SetStartupLog(&log);
    CQB_Printer printer;
    EXPECT_FALSE(printer.GetDefault());
    SetStartupLog(nullptr);
    EXPECT_EQ(printer.resolution_x, 300.0);
    EXPECT_EQ(printer.resolution_y, 300.0);
    EXPECT_EQ(printer.page_width, 1.0);
    EXPECT_EQ(printer.page_height, 1.0);
    const std::string text = temp_.read("p.log");
    EXPECT_NE(text.find("Get Default"), std::string::npos);
    EXPECT_NE(text.find("Err: 2"), std::string::npos) << text;
}

TEST_F(PrinterQueueTest, TheLetterQueueGivesItsPageAndNoMargins) {
    CQB_Printer printer;
    ASSERT_TRUE(printer.GetDefault());
    EXPECT_STREQ(printer.name.c_str(), L"letterpdf");
    EXPECT_NEAR(printer.page_width, 8.5, 1e-3);
    EXPECT_NEAR(printer.page_height, 11.0, 1e-3);
    EXPECT_STREQ(printer.paper_name.c_str(), L"Letter");
    EXPECT_EQ(printer.paper_orientation, 1);
    EXPECT_EQ(printer.resolution_x, 600.0);
    for (double m : {printer.margin_left, printer.margin_top, printer.margin_right,
                     printer.margin_bottom}) {
        EXPECT_EQ(m, 0.0);
    }
    DWORD size = 0;
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(size, 10u) << "letterpdf and its terminator";
    HGLOBAL copy = DuplicateGlobalMemory(HGLOBAL());
    EXPECT_FALSE(copy);
}

TEST_F(PrinterQueueTest, ACancelledSetUpDialogChangesNothing) {
    UiHarness ui;
    ui.backend().set_print_responder(
        [](const platform::PrintDialogRequest& q, platform::PrintDialogAnswer&) {
            EXPECT_TRUE(q.setup_only);
            return false;
        });
    CQB_Printer printer;
    EXPECT_FALSE(printer.ShowPrintDialog(HWND()));
    EXPECT_FALSE(printer.device_mode);
    EXPECT_EQ(printer.page_width, 1.0);
    EXPECT_TRUE(printer.name.IsEmpty());

    ui.backend().set_print_responder(
        [](const platform::PrintDialogRequest&, platform::PrintDialogAnswer& a) {
            a.printer = L"letterpdf";
            return true;
        });
    ASSERT_TRUE(printer.ShowPrintDialog(HWND()));
    EXPECT_STREQ(printer.name.c_str(), L"letterpdf");
    EXPECT_NEAR(printer.page_height, 11.0, 1e-3);
    EXPECT_TRUE(printer.device_mode);
    EXPECT_TRUE(printer.UpdateProperties());
}

// The print options of print-and-cut: three check boxes created in the hook's window and read
// back when the user confirms.
struct HookRecord {
    bool created = false;
    bool read = false;
    bool values[3] = {};
    bool destroyed = false;
};
HookRecord g_hook;

UINT_PTR print_hook(HWND tab, UINT message, WPARAM wparam, LPARAM) {
    constexpr int kIds[] = {8888, 8889, 8890};
    if (message == WM_INITDIALOG) {
        for (int i = 0; i < 3; ++i) {
            HWND box = CreateWindowExW(0, L"BUTTON", L"option", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                                       10, 10 + 24 * i, 200, 20, tab, HMENU(std::uint64_t(kIds[i])),
                                       HINSTANCE(), nullptr);
            SendMessageW(box, BM_SETCHECK, i == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        g_hook.created = GetDlgItem(tab, 8888) && GetDlgItem(tab, 8889) && GetDlgItem(tab, 8890);
    } else if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        for (int i = 0; i < 3; ++i) {
            g_hook.values[i] = IsDlgButtonChecked(tab, kIds[i]) == BST_CHECKED;
        }
        g_hook.read = true;
    } else if (message == WM_DESTROY) {
        g_hook.destroyed = true;
    }
    return 0;
}

TEST_F(PrinterQueueTest, TwoPagesReachTheQueueAsALetterPdf) {
    UiHarness ui;
    std::ofstream(queue_file(), std::ios::trunc).close();
    HWND tab_seen;
    ui.backend().set_print_responder(
        [&](const platform::PrintDialogRequest& q, platform::PrintDialogAnswer& a) {
            tab_seen = q.custom_tab;
            a.printer = L"letterpdf";
            a.copies = 1;
            return true;
        });
    g_hook = {};
    PRINTDLGW request;
    request.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_ENABLEPRINTHOOK;
    request.lpfnPrintHook = print_hook;
    ASSERT_TRUE(PrintDlgW(&request));
    EXPECT_TRUE(tab_seen);
    EXPECT_TRUE(g_hook.created);
    EXPECT_TRUE(g_hook.read);
    EXPECT_FALSE(g_hook.values[0]);
    EXPECT_TRUE(g_hook.values[1]);
    EXPECT_TRUE(g_hook.destroyed);
    ASSERT_TRUE(request.hDC);
    HDC dc = request.hDC;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 6600);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    cairo_surface_t* surface = CreateCairoSurfaceForDC(dc);
    EXPECT_NE(surface, nullptr);
    cairo_surface_destroy(surface);

    DOCINFOW info;
    info.lpszDocName = L"two squares";
    ASSERT_GT(StartDocW(dc, &info), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        RECT square = {600, 600, 1800, 1800};
        FillRect(dc, &square, brush);
        DeleteObject(brush);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    GlobalFree(request.hDevMode);
    GlobalFree(request.hDevNames);
    const std::string pdf = printed(platform::last_printed_document_size());
    ASSERT_GE(pdf.size(), platform::last_printed_document_size());
    const std::string info_text = pdfinfo(pdf);
    EXPECT_TRUE(std::regex_search(info_text, std::regex("Pages:\\s+2\\n"))) << info_text;
    EXPECT_TRUE(std::regex_search(info_text, std::regex("Page size:\\s+612 x 792 pts")))
        << info_text;
}

TEST_F(PrinterQueueTest, PrintToFileWritesThePdf) {
    HDC dc = CreateDCW(L"WINSPOOL", L"letterpdf", nullptr, nullptr);
    ASSERT_TRUE(dc);
    const std::string path = temp_.at("file.pdf");
    const std::wstring wide_path(path.begin(), path.end());
    DOCINFOW info;
    info.lpszOutput = wide_path.c_str();
    ASSERT_GT(StartDocW(dc, &info), 0);
    EXPECT_EQ(EndDoc(dc), SP_ERROR) << "a document without pages";
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "the document was given up";
    DeleteDC(dc);
    dc = CreateDCW(L"WINSPOOL", L"letterpdf", nullptr, nullptr);
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::ifstream in(path, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_FALSE(CreateDCW(L"WINSPOOL", L"no-such-queue", nullptr, nullptr));
}

}  // namespace
}  // namespace tarnix::test
