// The pictures a project load could not find, by the file name stored in the project, and the
// relinking of the objects that use them once the user has located the files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"

class CQB_VemoObject;

// One missing picture file and the objects that use it.
struct CQB_VemoPlyxMissingImage {
    // The file name as stored in the project.
    CQB_FilePath path;
    // The file the user located in its place; empty while none was.
    CQB_FilePath located;
    std::vector<CQB_VemoObject*> objects;  // not owned
};

using CQB_VemoMissingImageMap = std::map<std::wstring, std::unique_ptr<CQB_VemoPlyxMissingImage>>;

// Visits the entries in key order and has every object of an entry with a located file reload
// its picture from that file. The objects must still be alive.
void NotifyAllPageObjects(const CQB_VemoMissingImageMap& missing);
