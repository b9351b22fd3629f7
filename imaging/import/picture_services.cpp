// Picture files for image objects and fill patterns through the media importers and the JPEG
// decoder, and the tracing of brush and eraser dab rasters.
#include "imaging/import/picture_services.h"

#include <algorithm>

#include "document/fills/picture_services.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/trace/trace_bitmap.h"
#include "document/objects/shape_object.h"

namespace tarnix::imaging {

namespace {

class RegistryPictureFiles final : public tarnix::document::PictureFiles {
public:
    const CQB_MediaImporterRegistry* registry = nullptr;

    bool LoadFrame(const CQB_FilePath& path, CQB_Image& image, ImageCropRect* crop) override {
        if (registry == nullptr) {
            return false;
        }
        std::unique_ptr<CQB_MediaImporter> importer = registry->LoadFile(path);
        if (!importer || !importer->Load(path)) {
            return false;
        }
        if (crop == nullptr) {
            return importer->CopyToImage(0, image, nullptr, 32);
        }
        // The crop is clipped to the picture; nothing left of it is a failure.
        int width = 0, height = 0;
        importer->GetSize(width, height);
        crop->left = std::clamp(crop->left, 0, width);
        crop->top = std::clamp(crop->top, 0, height);
        crop->right = std::clamp(crop->right, 0, width);
        crop->bottom = std::clamp(crop->bottom, 0, height);
        if (crop->right <= crop->left || crop->bottom <= crop->top) {
            return false;
        }
        const win::RECT rect{crop->left, crop->top, crop->right, crop->bottom};
        return importer->CopyToImage(0, image, &rect, 32);
    }

    bool LoadJpeg(const CQB_FilePath& path, CQB_Image& image) override {
        CQB_ImageJpg decoded;
        return LoadJpegFileToImage(decoded, path) && image.CopyPixelsFrom(decoded);
    }
};

class PotraceDabTracer final : public tarnix::document::DabTracer {
public:
    std::unique_ptr<CQB_VemoObject> Trace(const std::uint8_t* pixels, int width, int height,
                                          int stride) override {
        CQB_TraceParams params;
        SetTraceParamDefaults(params);
        // The dabs are painted at full coverage on a zero background: every set byte is ink.
        params.maskInput = 1;
        CQB_TraceBitmap4 tracer;
        if (tracer.Trace(pixels, width, height, 8, stride, CQB_FilePath(), params) != 0) {
            return nullptr;
        }
        std::unique_ptr<CQB_VemoObjectShape> shape = tracer.TakeShape();
        if (!shape || shape->path_list.subPaths.empty()) {
            return nullptr;
        }
        return shape;
    }
};

RegistryPictureFiles g_files;
PotraceDabTracer g_tracer;

}  // namespace

void install_picture_services(const CQB_MediaImporterRegistry* registry) {
    g_files.registry = registry;
    tarnix::document::set_picture_files(registry ? &g_files : nullptr);
    tarnix::document::set_dab_tracer(&g_tracer);
}

}  // namespace tarnix::imaging
