// The camera scan script steps: a photograph of the scanning sheet analysed and placed as the
// i-Scan dialog's scan does, and still pictures registered as web cameras.
#pragma once

#include <istream>
#include <string>

class CQB_VemoWorkspaceUI;
class CQB_FilePath;
class CQB_Image;

namespace tarnix::app {

// Loads a picture through the workspace's media importers at 24 or 32 bits per pixel.
bool load_script_picture(const CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path,
                         CQB_Image& out);

// Loads the photograph through the workspace's media importers, analyses it on a worker behind
// the please-wait window and places the scan's group on the current page in one step. Answers
// the line to print: "iscan: placed", "iscan: failed at stage N" or why nothing ran.
std::string run_iscan_photo_step(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path);

// Reads `"NAME" PATH` (the name quoted when it holds spaces) and registers the picture as a
// still camera. Answers the line to print.
std::string run_camera_still_step(CQB_VemoWorkspaceUI& workspace, std::istream& line);

}  // namespace tarnix::app
