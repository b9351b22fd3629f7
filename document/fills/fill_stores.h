// Start-up and exit of the program-wide fill stores: gradient presets, line styles, pen sets.
#pragma once

class CQB_FilePath;
struct CQB_VemoLineStyleSet;
class CQB_VemoPenSetList;
struct CQB_VemoGradientPresetSet;

namespace tarnix::document {

// The default preset set; made on first use with the built-in presets and the ".grad" files of
// the user's gradients folder.
CQB_VemoGradientPresetSet* start_gradient_presets(const CQB_FilePath& user_folder);
// The line-style set; made on first use with the built-in styles and the custom strokes of the
// user's line-styles folder.
CQB_VemoLineStyleSet* start_line_styles(const CQB_FilePath& user_folder);
// The free pen-set list; made on first use with the program's own sets. The user's folder then
// becomes the list's folder and its sets are added. Objects taking a pen stroke ask this list.
CQB_VemoPenSetList* start_pen_sets(const CQB_FilePath& program_folder,
                                   const CQB_FilePath& user_folder);
// The main window's close: line styles and pen sets are freed.
void free_fill_stores();

}  // namespace tarnix::document
