// Script steps of the properties panel's Document section: its lists chosen, its boxes typed
// into, its check boxes clicked and what it shows written as text.
#pragma once

#include <string>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::app {

// "mat INDEX OF COUNT", "orientation INDEX", "units INDEX", "grid 0|1 SPACING SUBDIVISIONS",
// "alpha N", "outlines 0|1", "reg-marks 0|1", "print-margins 0|1", "page-color 0|1",
// "guidelines 0|1", then "mats" with the mat list's rows, one a line.
bool write_document_section(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);
// The text typed into box ITEM (1599 grid spacing, 1911 subdivisions), then the box left.
bool type_document_section(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text);
// A list (1089 mat, 1090 orientation, 1114 units) chooses row VALUE; the alpha slider (1805)
// moves to VALUE; the page colour button (2274) takes colour VALUE (0x00BBGGRR, decimal) as its
// picker would give it; any other check box or button of the section is clicked.
bool press_document_section(CQB_VemoWorkspaceUI& workspace, int item, int value);

}  // namespace tarnix::app
