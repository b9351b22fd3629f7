// The media importer registry: lookup by extension, probing in registration order, start-up set.
#include "imaging/import/media_importer_registry.h"

#include <new>

#include "core/files/file_path.h"
#include "platform/sys/text_case.h"

namespace {

bool list_has(const CQB_MediaExtensionList& list, const std::wstring& extension) {
    for (const std::wstring& e : list.extensions) {
        if (EqualsExtensionIgnoringCase(e, extension)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool EqualsExtensionIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return tarnix::platform::equal_ignoring_ascii_case(a, b);
}

bool CQB_MediaImporterRegistry::RegisterImporter(const CQB_MediaExtensionList& extensions,
                                                 const CQB_MediaImporter* importer, int kind) {
    try {
        if (kind == 1) {
            extension_table_.push_back(Entry{extensions, importer});
        } else if (kind == 0) {
            second_table_.push_back(Entry{extensions, importer});
        }
    } catch (const std::bad_alloc&) {
    }
    return true;
}

void CQB_MediaImporterRegistry::AddImporter(std::unique_ptr<CQB_MediaImporter> importer) {
    if (importer) {
        importers_.push_back(std::move(importer));
    }
}

std::unique_ptr<CQB_MediaImporter> CQB_MediaImporterRegistry::FindByExtension(
    const CQB_FilePath& path) const {
    try {
        const std::wstring extension = path.GetExtension();
        if (extension.empty()) {
            return nullptr;
        }
        bool matched = false;
        for (const Entry& entry : extension_table_) {
            if (entry.importer && list_has(entry.list, extension)) {
                matched = true;
                if (entry.importer->CanLoad(path)) {
                    return entry.importer->NewInstance();
                }
            }
        }
        // The file is misnamed: the probes tell which kind it really is.
        if (matched) {
            for (const Entry& entry : extension_table_) {
                if (entry.importer && entry.importer->CanLoad(path)) {
                    return entry.importer->NewInstance();
                }
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

std::unique_ptr<CQB_MediaImporter> CQB_MediaImporterRegistry::LoadFile(
    const CQB_FilePath& path) const {
    if (std::unique_ptr<CQB_MediaImporter> found = FindByExtension(path)) {
        return found;
    }
    try {
        for (const std::unique_ptr<CQB_MediaImporter>& importer : importers_) {
            if (importer->CanLoad(path)) {
                return importer->NewInstance();
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

void CQB_MediaImporterRegistry::Clear() {
    importers_.clear();
    extension_table_.clear();
    second_table_.clear();
}

std::unique_ptr<CQB_MediaImporterRegistry> CreateMediaImporterRegistry(CQB_TiffExtensions tiff) {
    try {
        auto registry = std::make_unique<CQB_MediaImporterRegistry>();
        auto add = [&registry](std::unique_ptr<CQB_MediaImporter> importer,
                               CQB_MediaExtensionList list) {
            registry->RegisterImporter(list, importer.get(), 0);
            registry->RegisterImporter(list, importer.get(), 1);
            registry->AddImporter(std::move(importer));
        };
        add(std::make_unique<CQB_MediaImporterBmp>(), {{L"bmp"}, L"Bitmap (*.bmp)"});
        add(std::make_unique<CQB_MediaImporterGif>(), {{L"gif"}, L"GIF (*.gif)"});
        add(std::make_unique<CQB_MediaImporterPng>(), {{L"png"}, L"PNG (*.png)"});
        add(std::make_unique<CQB_MediaImporterJpg>(), {{L"jpg", L"jpeg"}, L"JPEG (*.jpg)"});
        if (tiff == CQB_TiffExtensions::kTiffOnly) {
            add(std::make_unique<CQB_MediaImporterTiff>(), {{L"tiff"}, L"TIFF (*.tiff)"});
        } else {
            add(std::make_unique<CQB_MediaImporterTiff>(), {{L"tif", L"tiff"}, L"TIFF (*.tiff)"});
        }
        return registry;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
