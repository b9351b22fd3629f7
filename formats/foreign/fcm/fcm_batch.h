// CQB_VemoBatchFcmConverter: SVG files turned into FCM cut files without opening them.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "core/files/file_path.h"

class CQB_VemoBatchFcmConverter {
public:
    // Told of each file before it is converted: its index in the batch and its path.
    using Progress = std::function<void(int index, const CQB_FilePath& path)>;

    // With `keepFolders` each output mirrors the file's folders below `sourceRoot`.
    CQB_VemoBatchFcmConverter(const CQB_FilePath& outputFolder, const CQB_FilePath& sourceRoot,
                              bool keepFolders);

    // True when an FCM file was written for the ".svg" or ".svgz" file (any case). Other
    // files, an SVG the importer refuses, a path outside the source root, an output name an
    // earlier file of this batch took and a failed write answer false, the reason in
    // GetFailureText; a failed write leaves any older file as it was.
    bool ConvertFile(const CQB_FilePath& path, int index);
    // The output path of `path`, its extension ".fcm"; with keep folders every missing folder
    // level below the output folder is created. False for a path that would leave the output
    // folder (outside the source root, "..", absolute) or a folder that cannot be made.
    bool MirrorOutputPath(const CQB_FilePath& path, CQB_FilePath& out);
    // The folder's files in name order through ConvertFile, into its subfolders too when
    // `descend`; the counts of files written and skipped are added to.
    void ConvertFolder(const CQB_FilePath& folder, bool descend, int& written, int& skipped);

    const std::string& GetFailureText() const { return failure_; }

    Progress progress;

private:
    bool fail(std::string reason);
    int convert_tree(const std::string& folder, bool descend, int index, int& written,
                     int& skipped);

    std::string output_;
    std::string root_;
    bool keep_folders_ = false;
    // Outputs written by this batch, so a second file of the same name does not replace one.
    std::set<std::string> written_;
    std::string failure_;
};
