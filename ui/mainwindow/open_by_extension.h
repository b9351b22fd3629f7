// One table of the files the program opens by their extension: what File > Import, a file dropped
// on the window and the command line do with each, and which reader the import worker uses.
#pragma once

#include <cstdint>
#include <string>

#include "ui/host/dialog_host.h"

class CQB_FilePath;
class CQB_VemoWorkspaceUI;
class CQB_WString;

namespace tarnix::ui {

enum class OpenAction : std::uint8_t {
    kProject, kPdf, kWorker, kSvg, kTracedPng, kDesign, kPlot, kDxf, kImage, kMtc, kArchive,
    kOrder, kOrder2, kNothing
};

// The ways a file comes in by its extension; a row names the ones that take it. Into-document is
// the command line's "/ii" form and the hand-over's open-or-import: a project opened into the
// current document, or an SVG file imported.
enum OpenRoute : std::uint8_t {
    kOpenByImport = 1, kOpenByDrop = 2, kOpenByCommandLine = 4, kOpenIntoDocument = 8
};

struct OpenRow {
    const wchar_t* extension;  // lower case, without the point
    OpenAction action;
    // The worker's pattern for the file; null for one the worker does not read itself.
    const wchar_t* filter;
    CQB_VemoDialogHost::ImportReader reader;
    std::uint8_t routes;
};

// The row of an extension (any case) that the route takes, or null.
const OpenRow* open_row(const std::wstring& extension, OpenRoute route);
// Whether any route's row names the extension (any case): a file of no such extension is one no
// reader takes.
bool any_row_takes(const std::wstring& extension);
// The row whose pattern is exactly this filter, or null: the worker's reader.
const OpenRow* worker_row(const CQB_WString& filter);
// Does what the row says with the file; false for kNothing. A project imported opens as a new
// document; one dropped opens as a design of its own.
bool open_by_row(CQB_VemoWorkspaceUI& workspace, const OpenRow& row, const CQB_FilePath& path,
                 OpenRoute route);
// An order file (by its extension) goes to its download manager, as one dropped does; false,
// doing nothing, for any other file.
bool open_order_file(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);

}  // namespace tarnix::ui
