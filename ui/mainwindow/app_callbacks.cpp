// The window-free steps of the application callbacks.
#include "ui/mainwindow/app_callbacks.h"

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"
#include "core/settings/startup_readers.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "platform/win/message.h"

namespace tarnix::ui {

namespace {

constexpr unsigned kUpdateCaption = 170;
constexpr unsigned kUpdateText = 171;

CQB_FilePath& help_file_path() {
    static CQB_FilePath path;
    return path;
}

}  // namespace

// SetCursor answers the cursor it replaced, so the first call keeps what was shown.
WaitCursor::WaitCursor()
    : previous_(::win::SetCursor(::win::LoadCursorW(::win::HINSTANCE(), ::win::IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    if (previous_) {
        ::win::SetCursor(previous_);
    }
}

const CQB_FilePath& HelpFilePath() {
    return help_file_path();
}

void SetHelpFilePath() {
    help_file_path().SetInExeFolder(L"Tarnix Help.chm");
}

bool OfferNewerVersion(const CQB_AppSettings& settings, const UpdateMessage& show) {
    if (!settings.check_software_updates) {
        return false;
    }
    CQB_VersionCheck version;
    if (!CheckForUpdate(version) || !IsUpdateOffered(version)) {
        return false;
    }
    if (show) {
        show(CQB_WString(kUpdateCaption), CQB_WString(kUpdateText));
    }
    return true;
}

void ReleaseAppRegistries(CQB_AppSettings& settings) {
    if (settings.recent_projects) {
        settings.recent_projects->Clear();
    }
    settings.ClearWindowLayouts();
    // The remembered open documents, kept under "favorite_fonts" and "favfont%d".
    settings.ClearOpenDocumentPaths();
    // Only the first registry of that id is looked at; makers belong to the catalogue.
    if (CQB_VemoCutterRegistry* makers = FindCutterRegistry(tarnix::cutting::kCutterCatalogId)) {
        makers->RemoveAllCutters();
    }
    DeleteCutterRegistries();
    ReleaseCutterMakers();
}

}  // namespace tarnix::ui
