// The main window's first look at its messages: the hand-over from other processes (which must
// not be trusted), dropped files and library items, the wheel, the clipboard, owner-drawn menu
// measurement and the tooltip texts.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <iostream>

#include "core/files/file_names.h"
#include "core/net/local_network_server.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/design/design_file.h"
#include "framework/controls/menu.h"
#include "platform/net/event_loop.h"
#include "platform/sys/files.h"
#include "platform/sys/text_case.h"
#include "platform/sys/user_folders.h"
#include "platform/win/clipboard.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/host/edit_step.h"
#include "ui/mainwindow/open_by_extension.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;
namespace platform = tarnix::platform;

namespace {

constexpr std::uint32_t kImportSvgName = 1000;
constexpr std::uint32_t kOpenProject = 1002;
constexpr std::uint32_t kPathOnly = 1011;
constexpr std::uint32_t kOpenOrImport = 1012;
constexpr std::uint32_t kImportSvgFlags = 520;
constexpr int kWheelStep = 10;
constexpr unsigned kLibraryDropShapeString = 598;

struct TooltipEntry {
    unsigned command;
    unsigned text;
};
constexpr TooltipEntry kTooltips[] = {
    {tarnix::cmd::kFileNewProject, 129},
    {tarnix::cmd::kFileOpenProject, 130},
    {tarnix::cmd::kFileSaveProject, 131},
    {tarnix::cmd::kEditUndo, 239},
    {tarnix::cmd::kEditRedo, 240},
    {tarnix::cmd::kFileImport, 241},
    {tarnix::cmd::kFileTraceImage, 242},
    {tarnix::cmd::kWindowShapesLibrary, 243},
    {tarnix::cmd::kCutterPreviewAll, 244},
    {tarnix::cmd::kCutterPreview, 220},
    {tarnix::cmd::kCutterCutWith, 167},
    {tarnix::cmd::kHelpHelp, 168},
    {tarnix::cmd::kCutterPrint2Cut, 430},
    {tarnix::cmd::kCutterLaserCutPreview, 429},
    {tarnix::cmd::kFileShareAndGetShapesGetShapes, 638},
    {tarnix::cmd::kCutterLoadUnloadMat, 637},
};

// 0 missing, 1 regular file, 2 anything else.
int file_kind(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        return 0;
    }
    return S_ISREG(st.st_mode) ? 1 : 2;
}

std::wstring lower_extension(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        return {};
    }
    return tarnix::platform::lower_case(path.substr(dot + 1));
}

}  // namespace

void CQB_VemoWorkspaceDialog::refuse(const std::string& why) {
    last_refusal_ = why;
    std::cerr << "tarnix: hand-over refused: " << why << "\n";
}

bool CQB_VemoWorkspaceDialog::OnCopyData(std::uint32_t kind, const std::wstring& text) {
    if (kind == kImportSvgName) {
        if (!tarnix::core::is_single_file_name(text)) {
            refuse("kind 1000 takes a single file name");
            return false;
        }
        CQB_FilePath import_folder;
        if (!import_folder_.IsEmpty()) {
            import_folder.SetInFolder(import_folder_, L"Import");
        } else if (!import_folder.SetInTempFolder(L"Import", true)) {
            refuse("there is no temporary folder");
            return false;
        }
        CQB_FilePath file;
        file.SetInFolder(import_folder, (text + L".svg").c_str());
        // A link inside the folder must not lead out of it.
        const std::string root = platform::real_path(import_folder.GetPathUtf8());
        const std::string target = platform::real_path(file.GetPathUtf8());
        if (root.empty() || target.empty()) {
            return false;
        }
        if (target.compare(0, root.size() + 1, root + "/") != 0 || file_kind(target) != 1) {
            refuse("the file is not in the Import folder");
            return false;
        }
        ImportSvgFile(file, 0);
        SetForegroundWindow(GetHwnd());
        return true;
    }
    if (kind == kImmediateExitMessage) {
        ImmediateExit();
        return true;
    }
    if (kind != kOpenProject && kind != kOpenOrImport) {
        // 1011 carries a path that asks for nothing; other kinds are not ours.
        return false;
    }
    const CQB_FilePath path(text);
    const int file = file_kind(path.GetPathUtf8());
    if (file == 0) {
        return false;
    }
    if (file != 1) {
        refuse("only a regular file is opened");
        return false;
    }
    if (kind == kOpenProject) {
        OpenProjectRequest(path, 4);
        return true;
    }
    // Unlike "/ii", a file of any other extension is still read as SVG: the SVG reader refuses
    // what is not one.
    const tarnix::ui::OpenRow* row =
        tarnix::ui::open_row(lower_extension(text), tarnix::ui::kOpenIntoDocument);
    if (row != nullptr && row->action == tarnix::ui::OpenAction::kProject) {
        OpenProjectRequest(path, 2);
    } else {
        ImportSvgFile(path, kImportSvgFlags);
    }
    SetForegroundWindow(GetHwnd());
    return true;
}

void CQB_VemoWorkspaceDialog::ImmediateExit() {
    if (CQB_VemoDataList* list = GetDataList()) {
        for (const std::unique_ptr<CQB_VemoDocument>& document : list->documents) {
            if (document && document->GetUndoManager().GetCount() > 0) {
                document->GetUndoManager().GetAutosave().WriteIndex(
                    *document, CQB_VemoAutosave::kWriteAllPages);
            }
        }
    }
    OnClose();
}

bool CQB_VemoWorkspaceDialog::OnHandoverConnection(int fd, platform::HandoverReader& reader) {
    platform::HandoverMessage message;
    platform::HandoverError error = platform::HandoverError::kNone;
    switch (reader.read(fd, &message, &error)) {
        case platform::HandoverReader::Result::kMessage:
            return OnCopyData(message.kind, message.text);
        case platform::HandoverReader::Result::kOtherUser:
            refuse("the peer is another user");
            return false;
        case platform::HandoverReader::Result::kBadMessage:
            refuse(platform::handover_error_text(error));
            return false;
        case platform::HandoverReader::Result::kClosed:
            return false;
    }
    return false;
}

void CQB_VemoWorkspaceDialog::OnDropFile(const CQB_FilePath& path, int, int) {
    const tarnix::ui::OpenRow* row =
        tarnix::ui::open_row(lower_extension(path.Text()), tarnix::ui::kOpenByDrop);
    if (row == nullptr) {
        // A file another route takes (a project for Open Project) is passed over as before.
        if (!tarnix::ui::any_row_takes(lower_extension(path.Text()))) {
            RefuseFileType(path);
        }
        return;
    }
    tarnix::ui::open_by_row(*this, *row, path, tarnix::ui::kOpenByDrop);
}

bool CQB_VemoWorkspaceDialog::PlaceLibraryItems(
    const std::vector<CQB_VemoLibraryDropEntry>* items, int x, int y) {
    if (!items) {
        return false;
    }
    double dx = 0.0;
    double dy = 0.0;
    canvas_.ClientToDocument(x, y, &dx, &dy);
    // The designs of one drop go back with one Undo: the page is kept before and after.
    constexpr std::uint32_t kSnapshot = CQB_UndoAction_Vemo::kSnapshotMode;
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*this, CQB_WString(kLibraryDropShapeString), 2);
    tarnix::ui::open_edit_step(action.get(), kSnapshot);
    bool placed = false;
    const std::size_t count = items->size();
    for (std::size_t i = 0; i < count; ++i) {
        const CQB_VemoLibraryDropEntry& entry = (*items)[i];
        if (entry.kind == CQB_VemoLibraryDropEntry::kProject) {
            OpenProjectRequest(entry.path, 0);
            continue;
        }
        if (entry.kind != CQB_VemoLibraryDropEntry::kDesign &&
            entry.kind != CQB_VemoLibraryDropEntry::kDesign2) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> object(BuildLibraryDesign(entry));
        if (!object) {
            continue;
        }
        std::uint32_t flags = 513;
        if (count == 1) {
            flags = 257;
        } else if (i == 0) {
            flags = 1281;
        } else if (i + 1 < count) {
            flags = 1537;
        }
        // Bit 0x1 of every placement: the page takes a copy, the design here goes.
        placed = AddObjectToPage(object.get(), flags | 0x80, dx, dy) || placed;
    }
    if (placed) {
        tarnix::ui::add_edit_step(*this, std::move(action), kSnapshot);
    }
    return true;
}

CQB_VemoObject* CQB_VemoWorkspaceDialog::BuildLibraryDesign(const CQB_VemoLibraryDropEntry& entry) {
    if (entry.kind == CQB_VemoLibraryDropEntry::kDesign) {
        if (entry.tree == nullptr) {
            return nullptr;
        }
        std::unique_ptr<CQB_VemoObject> copy = entry.tree->Duplicate(kCopyGeometry, 0);
        return copy.release();
    }
    if (entry.kind != CQB_VemoLibraryDropEntry::kDesign2) {
        return nullptr;
    }
    CQB_VemoDigiFile reader;
    if (!reader.Open(entry.path)) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> design;
    if (entry.part >= 0) {
        design = reader.LoadPartObject(entry.part, entry.path, false, entry.item);
    } else if (entry.item >= 0) {
        design = reader.LoadItemObjects(entry.item, entry.path);
    } else {
        design = reader.LoadObjects(entry.path);
    }
    return design.release();
}

bool CQB_VemoWorkspaceDialog::OpenHandoverSocket() {
    std::string path;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && platform::ensure_private_folder(std::string(runtime) + "/tarnix")) {
        path = std::string(runtime) + "/tarnix/handover";
    } else {
        CQB_FilePath fallback;
        if (!fallback.SetInTempFolder(L"handover", true)) {
            return false;
        }
        path = fallback.GetPathUtf8();
    }
    auto listener = std::make_unique<platform::HandoverListener>();
    const HWND window = GetHwnd();
    std::string error;
    const bool started = listener->start(
        path,
        [window](int fd) {
            if (!PostMessageW(window, kHandoverMessage, static_cast<WPARAM>(fd), 0)) {
                ::close(fd);
            }
        },
        &error);
    if (!started) {
        std::cerr << "tarnix: cannot open the hand-over socket " << path << ": " << error << "\n";
        return false;
    }
    handover_ = std::move(listener);
    handover_path_ = path;
    return true;
}

bool CQB_VemoWorkspaceDialog::draw_menu_item(DRAWITEMSTRUCT* item) {
    // Only the Path menu carries drawing records of its own; other menus' item data is not ours.
    const CQB_Menu* path = GetMenuObject(kPathMenuObject);
    if (!item || item->CtlType != ODT_MENU || item->itemData == 0 || !path->GetHandle() ||
        item->hwndItem.value != path->GetHandle().value) {
        return false;
    }
    reinterpret_cast<CQB_Menu::MENU_ITEM_DRAW*>(item->itemData)->Draw(GetHwnd(), item);
    return true;
}

tarnix::platform::EventLoop* CQB_VemoWorkspaceDialog::GetServerEventLoop() {
    if (!GetHwnd()) {
        return nullptr;
    }
    if (!server_loop_) {
        server_loop_ = std::make_unique<platform::EventLoop>();
    }
    if (!server_timer_) {
        server_timer_ = SetTimer(GetHwnd(), kServerSocketTimer, kServerPumpMs, nullptr) != 0;
    }
    return server_loop_.get();
}

int CQB_VemoWorkspaceDialog::PumpServerSockets() {
    if (!server_loop_ || server_loop_->watch_count() == 0) {
        return 0;
    }
    return server_loop_->run_once(0);
}

bool CQB_VemoWorkspaceDialog::RelayMessage(const RelayRecord& record) {
    // Posted without waiting between windows: the UI thread must not stall.
    for (const HWND window : CollectBridgeWindows(record.search_flags)) {
        PostMessageW(window, record.message, record.wparam, record.lparam);
    }
    return true;
}

unsigned CQB_VemoWorkspaceDialog::TooltipStringId(unsigned command_id) {
    for (const TooltipEntry& entry : kTooltips) {
        if (entry.command == command_id) {
            return entry.text;
        }
    }
    return 0;
}

bool CQB_VemoWorkspaceDialog::OnNotify(int control_id, void* header) {
    auto* hdr = static_cast<NMHDR*>(header);
    if (!hdr || hdr->code != TTN_GETDISPINFOW) {
        return CQB_VemoWorkspaceUI::OnNotify(control_id, header);
    }
    auto* info = static_cast<NMTTDISPINFOW*>(header);
    UINT_PTR id = hdr->idFrom;
    if (info->uFlags & TTF_IDISHWND) {
        id = static_cast<UINT_PTR>(GetDlgCtrlID(handle_cast<HWND>(static_cast<std::intptr_t>(id))));
    }
    info->szText[0] = L'\0';
    if (const unsigned text = TooltipStringId(static_cast<unsigned>(id))) {
        const CQB_WString string(text);
        const wchar_t* chars = string.c_str() ? string.c_str() : L"";
        wcsncpy(info->szText, chars, std::size(info->szText) - 1);
        info->szText[std::size(info->szText) - 1] = L'\0';
    }
    info->lpszText = info->szText;
    return false;
}

bool CQB_VemoWorkspaceDialog::OnMessage(MSG* msg) {
    switch (msg->message) {
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(msg->lParam);
            if (item && item->CtlType == ODT_MENU) {
                item->itemWidth = kOwnerDrawnItemWidth;
                item->itemHeight = kOwnerDrawnItemHeight;
            }
            break;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg->lParam);
            if (item && item->CtlType != ODT_MENU && item->CtlID == kPageMenuButtonItem) {
                page_menu_button_.DrawButton(item);
                return true;
            }
            if (!DrawFontMenuItem(item)) {
                draw_menu_item(item);
            }
            break;
        }
        case WM_INITMENUPOPUP:
            // A selection changed behind the pushed updates (a script, a panel) still shows right;
            // the welcome page keeps the menus it turned off.
            if (!GetWelcomePage() && !GetWelcomeOverlay()) {
                refresh_command_states();
            }
            break;
        case WM_TIMER:
            if (msg->wParam == kServerSocketTimer) {
                PumpServerSockets();
            }
            break;
        case CQB_LocalNetworkServer::kDnsSdMessage:
        case CQB_LocalNetworkServer::kSocketMessage:
            // (socket, event in the low word, error in the high word) as the socket reported.
            if (CQB_LocalNetworkServer* server = GetSocketServer()) {
                const auto bits = static_cast<std::uintptr_t>(msg->lParam);
                server->OnSocketMessage(msg->message, static_cast<int>(msg->wParam), LOWORD(bits),
                                        HIWORD(bits));
            }
            break;
        case CQB_LocalNetworkServer::kBrowseMessage:
            if (CQB_LocalNetworkServer* server = GetSocketServer()) {
                server->ProcessBrowseResults();
            }
            break;
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(msg->lParam);
            std::wstring text;
            if (!data || (data->cbData > 0 && !data->lpData)) {
                break;
            }
            const platform::HandoverError error = platform::decode_handover_text(
                static_cast<const std::uint8_t*>(data->lpData), data->cbData, &text);
            if (error != platform::HandoverError::kNone) {
                refuse(platform::handover_error_text(error));
                break;
            }
            OnCopyData(static_cast<std::uint32_t>(data->dwData), text);
            break;
        }
        case WM_MOUSEWHEEL: {
            // Over the window or the canvas only, one step whatever the delta.
            const POINT at{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
            const HWND under = WindowFromPoint(at);
            const short delta = GET_WHEEL_DELTA_WPARAM(msg->wParam);
            if (delta != 0 && under && (under == GetHwnd() || under == canvas_.GetHwnd())) {
                int x = 0;
                int y = 0;
                GetScrollPosition(&x, &y);
                SetScrollPosition(x, y + (delta > 0 ? -kWheelStep : kWheelStep));
            }
            break;
        }
        case WM_CLIPBOARDUPDATE: {
            // Text or our own objects can be pasted; a bitmap alone cannot.
            CQB_Clipboard fallback;
            CQB_Clipboard* clipboard = GetClipboard() ? GetClipboard() : &fallback;
            std::uint32_t format = 0;
            if (clipboard->GetAvailableFormat(1 | 4, &format, GetHwnd()) != 0) {
                EnablePasteItems(true);
            }
            break;
        }
        case kImmediateExitMessage:
            ImmediateExit();
            break;
        case kHandoverMessage: {
            // Read on this thread: what the peer sends acts like any other command.
            const int fd = static_cast<int>(msg->wParam);
            platform::HandoverReader reader;
            OnHandoverConnection(fd, reader);
            ::close(fd);
            break;
        }
        default:
            break;
    }
    return false;
}
