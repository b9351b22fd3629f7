// The flatbed scanner's script steps: devices listed, a page scanned to a PNG file and a scanned
// picture straightened to a mat, for runs without the scan-and-cut dialog.
#pragma once

#include <istream>
#include <string>

class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "list PATH" writes one "NAME<TAB>VENDOR MODEL" line per device; "scan NAME DPI WIDTH HEIGHT
// PATH" scans a colour page of WIDTH x HEIGHT inches from the top-left at DPI and writes it as
// PNG. Answers the line to print.
std::string run_scanner_step(std::istream& line);

// "IN X1 Y1 X2 Y2 X3 Y3 X4 Y4 WIDTH HEIGHT DPI OUT": the picture's corners (top-left, top-right,
// bottom-left, bottom-right, pixels) straightened to a WIDTH x HEIGHT inch mat at DPI and
// written to OUT. Answers the line to print.
std::string run_rectify_step(const CQB_VemoWorkspaceUI& workspace, std::istream& line);

}  // namespace tarnix::app
