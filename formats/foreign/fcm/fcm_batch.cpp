#include "formats/foreign/fcm/fcm_batch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "formats/foreign/fcm/fcm_exporter.h"
#include "formats/foreign/object_exporter.h"
#include "formats/svg/svg_importer.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBatchDpi = 72.0;

CQB_FilePath path_of(const fs::path& path) {
    return CQB_FilePath(CQB_WString::FromUtf8(path.string().c_str()).c_str());
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool is_svg_name(const fs::path& path) {
    const std::string extension = lower(path.extension().string());
    return extension == ".svg" || extension == ".svgz";
}

}  // namespace

CQB_VemoBatchFcmConverter::CQB_VemoBatchFcmConverter(const CQB_FilePath& outputFolder,
                                                     const CQB_FilePath& sourceRoot,
                                                     bool keepFolders)
    : output_(outputFolder.GetPathUtf8()),
      root_(sourceRoot.GetPathUtf8()),
      keep_folders_(keepFolders) {}

bool CQB_VemoBatchFcmConverter::fail(std::string reason) {
    failure_ = std::move(reason);
    return false;
}

bool CQB_VemoBatchFcmConverter::MirrorOutputPath(const CQB_FilePath& path, CQB_FilePath& out) {
    const fs::path file = fs::path(path.GetPathUtf8()).lexically_normal();
    if (output_.empty()) {
        return fail("There is no output folder.");
    }
    const fs::path output = fs::path(output_).lexically_normal();
    if (!keep_folders_) {
        fs::path target = output / file.filename();
        target.replace_extension(".fcm");
        out = path_of(target);
        return true;
    }
    const fs::path relative =
        root_.empty() ? file : file.lexically_relative(fs::path(root_).lexically_normal());
    // Below the root only: a way up or out would write beside or above the output folder.
    const bool climbs = relative.empty() || relative.is_absolute() || relative.has_root_name() ||
                        std::any_of(relative.begin(), relative.end(),
                                    [](const fs::path& part) { return part == ".."; });
    if (climbs || relative == ".") {
        return fail("The file " + file.string() + " does not lie below the input folder.");
    }
    fs::path target = output / relative;
    target.replace_extension(".fcm");
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error || !fs::is_directory(target.parent_path())) {
        return fail("The folder " + target.parent_path().string() + " could not be made.");
    }
    out = path_of(target);
    return true;
}

bool CQB_VemoBatchFcmConverter::ConvertFile(const CQB_FilePath& path, int index) {
    failure_.clear();
    if (progress) {
        progress(index, path);
    }
    const fs::path file(path.GetPathUtf8());
    if (!is_svg_name(file)) {
        return fail("The file " + file.string() + " is not an SVG file.");
    }
    std::unique_ptr<CQB_VemoObject> drawing;
    {
        CQB_VemoObjectImporterSvg importer;
        drawing = importer.ImportFile(path, 0);
        if (drawing == nullptr) {
            const std::string reason = importer.GetFailureText();
            return fail("The file " + file.string() + " could not be read" +
                        (reason.empty() ? std::string(".") : ": " + reason));
        }
    }
    CQB_FilePath target;
    if (!MirrorOutputPath(path, target)) {
        return false;
    }
    const std::string target_text = target.GetPathUtf8();
    if (written_.count(target_text) != 0) {
        return fail("The file " + target_text + " was already written from another file.");
    }
    CQB_VemoObjectExporterFcm exporter;
    CQB_VemoObjectExporterOptions options;
    options.dpi = kBatchDpi;
    if (!exporter.ExportObject(drawing.get(), target, &options)) {
        return fail(exporter.GetFailureText());
    }
    written_.insert(target_text);
    return true;
}

int CQB_VemoBatchFcmConverter::convert_tree(const std::string& folder, bool descend, int index,
                                            int& written, int& skipped) {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        if (entry.filename().string().rfind('.', 0) == 0) {
            continue;
        }
        std::error_code kind_error;
        if (it->is_directory(kind_error)) {
            folders.push_back(entry);
        } else {
            files.push_back(entry);
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& file : files) {
        if (ConvertFile(path_of(file), index++)) {
            ++written;
        } else {
            ++skipped;
        }
    }
    if (descend) {
        for (const fs::path& sub : folders) {
            index = convert_tree(sub.string(), descend, index, written, skipped);
        }
    }
    return index;
}

void CQB_VemoBatchFcmConverter::ConvertFolder(const CQB_FilePath& folder, bool descend,
                                              int& written, int& skipped) {
    convert_tree(folder.GetPathUtf8(), descend, 0, written, skipped);
}
