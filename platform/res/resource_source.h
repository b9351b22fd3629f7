// The line-oriented source format of dialogs and accelerator tables, compiled into packs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/res/dialog_template.h"
#include "platform/res/menu_template.h"

namespace tarnix::res {

class ResourcePackWriter;

// A dialog source:
//   caption "Text"            font "Face" points      size cx cy
//   style NAME|NAME|0x10      exstyle NAME
//   item CLASS ID "text" [at x y cx cy | size cx cy] [style NAME|...] [exstyle NAME|...]
//        [notab] [hidden]    (hidden: created without WS_VISIBLE)
//   row                       (ends a row of the flow layout)
// Items without "at" flow left to right from the top-left margin, a row at a time.
// Errors name the line ("line 4: unknown class FOO").
bool compile_dialog_source(std::string_view text, DialogTemplate* out, std::string* error);

// An accelerator source: one line per entry, "KEY COMMAND [NAME] [ctrl] [shift] [alt]", where KEY
// is a virtual-key name (VK_F1), one quoted character or a number and NAME the command's name
// ("edit-copy"), which goes to `names` when it is set.
bool compile_accelerator_source(std::string_view text, std::vector<Accelerator>* out,
                                std::string* error, std::vector<CommandName>* names = nullptr);

// Compiles a resource folder: dialogs/<id>.dlg, accelerators/<id>.acc, menus/<id>.menu,
// icons/<id>.png and pictures/<id>.png (PNG pictures of type "GFXX").
// Every problem is added to errors; answers whether there was none.
bool compile_resource_folder(const std::string& folder, ResourcePackWriter& writer,
                             std::vector<std::string>* errors);

}  // namespace tarnix::res
