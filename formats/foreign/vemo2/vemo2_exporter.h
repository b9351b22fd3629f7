// CQB_VemoObjectExporterVemo2: one page as a version-2 project for the older edition, each kept
// object a layer of one shape, the layer document enciphered inside the file.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "formats/foreign/object_exporter.h"

class CQB_XmlWriter;

class CQB_VemoObjectExporterVemo2 : public CQB_VemoObjectExporter {
public:
    // The file name "Send to" writes in its folder.
    static constexpr const wchar_t* kSendToFileName = L"vemo2.plyx2";

    // Seeded from the system's random device.
    CQB_VemoObjectExporterVemo2();
    // A fixed seed, for tests that need two exports to differ in a known way.
    explicit CQB_VemoObjectExporterVemo2(std::uint32_t seed) : random_(seed) {}

    // False, with a reason, without a page or processor, when the layer document cannot be
    // sealed, or when the file cannot be written; the old file is then as it was.
    bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                CQB_VemoObjectExporterOptions* options) override;

    // The options "Send to" hands in.
    static CQB_VemoObjectExporterOptions SendToOptions();
    // The cut preparation of this format: a 12 by 12 inch area, welded and dashed, not cropped.
    static ExportCropRecord CropRecord();

    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObjectExporterOptions* options = nullptr;
    std::int32_t page_width = 0;
    std::int32_t page_height = 0;
    std::uint32_t next_layer_id = 1;
    std::uint32_t next_shape_id = 1;
    std::int32_t mat_f = 0;
    std::int32_t mat_c = 0;

private:
    // One layer per object with a path, per glyph of a text, none for an image.
    void write_layers_of(CQB_VemoObject& object, CQB_XmlWriter& writer);
    void write_layer(CQB_VemoObject& object, CQB_XmlWriter& writer);
    std::int32_t draw_mat_number();

    std::mt19937 random_;
};

// The current page of `document` as "vemo2.plyx2" in `folder`, with the "Send to" options;
// false with `failure` (when given) set to why.
bool ExportForOlderEdition(CQB_VemoDocument& document, const CQB_FilePath& folder,
                           std::string* failure = nullptr);
