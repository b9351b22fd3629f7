// The version-2 project export: the file's header elements, the enciphered layer document of the
// page's kept objects, and the "Send to" entry point.
#include "formats/foreign/vemo2/vemo2_exporter.h"

#include <memory>
#include <string_view>
#include <vector>

#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "formats/legacy/v2/layer_cipher.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"

namespace {

const char* vemo2_units_word(std::int32_t units) {
    switch (units) {
        case CQB_VemoDocument::kInches:
            return "in";
        case CQB_VemoDocument::kMillimetres:
            return "mm";
        case CQB_VemoDocument::kCentimetres:
            return "cm";
        default:
            return "";
    }
}

std::uint32_t vemo2_color_value(const CQB_Color& color) {
    CQB_Color copy = color;
    return copy.ToColorRef();
}

// Print-and-cut contours stay with the print; clip and mask groups go whatever their type.
bool vemo2_is_kept(const CQB_VemoObject& object) {
    if (!object.IsVisible()) {
        return false;
    }
    return object.clip == 1 || object.clip == 2 || object.cutdraw_type != kPrintCutCut;
}

}  // namespace

CQB_VemoObjectExporterVemo2::CQB_VemoObjectExporterVemo2() : random_(std::random_device{}()) {}

CQB_VemoObjectExporterOptions CQB_VemoObjectExporterVemo2::SendToOptions() {
    CQB_VemoObjectExporterOptions send;
    send.dpi = 72.0;
    send.plotter_units = 1016;
    send.pen_width = 0.35;
    send.pen_velocity = 32;
    send.curve_resolution = 1;
    send.feed_rate = 1000;
    send.z_up = 2.0;
    send.z_down = 2.0;
    return send;
}

ExportCropRecord CQB_VemoObjectExporterVemo2::CropRecord() {
    ExportCropRecord crop;
    crop.left = 0;
    crop.right = 12;
    crop.top = 0;
    crop.bottom = 12;
    crop.tolerance = 0.2;
    crop.simplify = 0;
    crop.weld = 1;
    crop.crop = 0;
    crop.dash = 1;
    return crop;
}

std::int32_t CQB_VemoObjectExporterVemo2::draw_mat_number() {
    return static_cast<std::int32_t>(random_() % 9000u) + 1000;
}

bool CQB_VemoObjectExporterVemo2::Export(CQB_VemoDocument* document_in, CQB_VemoPage* page_in,
                                         const CQB_FilePath& path,
                                         CQB_VemoObjectExporterOptions* options_in) {
    clear_failure();
    if (document_in == nullptr || page_in == nullptr) {
        return fail("There is no page to export.");
    }
    document = document_in;
    page = page_in;
    options = options_in;
    next_layer_id = 1;
    next_shape_id = 1;

    const std::unique_ptr<ExportCutRun> run = PrepareObjects(*document, *page, CropRecord());
    if (run == nullptr) {
        return false;
    }
    double width = 0;
    double height = 0;
    GetPageSizeInches(*document, width, height);
    const double units = options != nullptr ? options->plotter_units : 1016;
    page_width = static_cast<std::int32_t>(width * units);
    page_height = static_cast<std::int32_t>(height * units);

    std::vector<CQB_VemoObject*> kept;
    for (CQB_VemoObject* object : run->Outputs()) {
        if (object != nullptr && vemo2_is_kept(*object)) {
            kept.push_back(object);
        }
    }

    // The layer document, in memory only: it leaves this function enciphered.
    CQB_XmlWriterMemory layers;
    CQB_XmlWriterOptions header;
    if (!layers.Begin(header)) {
        return fail("The layer document could not be made.");
    }
    layers.WriteRaw("<pages current=\"0\">\n");
    layers.WriteRaw("<page id=\"1\" name=\"");
    layers.WriteEscapedString(page->name);
    layers.WriteRaw("\" color=\"").WriteUInt32(vemo2_color_value(page->color));
    layers.WriteRaw("\" >\n<layers>\n");
    for (CQB_VemoObject* object : kept) {
        write_layers_of(*object, layers);
    }
    layers.WriteRaw("</layers>\n</page>\n</pages>\n");
    layers.End();
    const std::string_view layer_document(reinterpret_cast<const char*>(layers.Data()),
                                          layers.Size());

    mat_f = draw_mat_number();
    mat_c = draw_mat_number();
    const tarnix::formats::LayerPageData page_data = tarnix::formats::MixLayerPageData(
        mat_f, mat_c, static_cast<std::uint32_t>(page->name.Length()),
        static_cast<std::uint32_t>(kept.size()));
    const std::string sealed = tarnix::formats::SealLayersData(layer_document, page_data);
    if (sealed.empty()) {
        return fail("The layer document could not be enciphered.");
    }

    tarnix::formats::ProjectFileWriter writer;
    if (!writer.Open(path.GetPathUtf8())) {
        return fail("The file could not be created.");
    }
    writer.Start();
    writer.WriteRaw("<korrand version_major=\"2\" version_minor=\"44\">\n");
    writer.WriteRaw("<vemo2_data mat_w=\"")
        .WriteDouble(CQB_VemoDocument::ThousandthsToUnits(document->mat_width));
    writer.WriteRaw("\" mat_h=\"")
        .WriteDouble(CQB_VemoDocument::ThousandthsToUnits(document->mat_height));
    writer.WriteRaw("\" mat_orientation=\"")
        .WriteRaw(document->orientation != 0 ? "vertical" : "horizontal");
    writer.WriteRaw("\" mat_units=\"").WriteRaw(vemo2_units_word(document->units));
    writer.WriteRaw("\" mat_f=\"").WriteInt32(mat_f);
    writer.WriteRaw("\" mat_c=\"").WriteInt32(mat_c);
    writer.WriteRaw("\" cut_machine=\"cricut\" tool_type=\"arrow\" >\n");
    writer.WriteRaw("<page_data name=\"");
    writer.WriteEscapedString(page->name);
    writer.WriteRaw("\" i=\"").WriteUInt32(page_data.i);
    writer.WriteRaw("\" j=\"").WriteUInt32(page_data.j);
    writer.WriteRaw("\" x=\"").WriteUInt32(page_data.x);
    writer.WriteRaw("\" y=\"").WriteUInt32(page_data.y);
    writer.WriteRaw("\" />\n");
    writer.WriteRaw("<layers_data d1=\"").WriteUInt64(layer_document.size());
    writer.WriteRaw("\" d2=\"").WriteRaw(sealed.c_str());
    writer.WriteRaw("\"/>\n");
    writer.WriteRaw("</vemo2_data>\n</korrand>");
    if (!writer.Commit()) {
        return fail("The file could not be written.");
    }
    return true;
}

void CQB_VemoObjectExporterVemo2::write_layers_of(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    if (object.kind == kKindImage) {
        return;
    }
    if (object.kind == kKindText) {
        for (CQB_VemoObject* glyph : object.ChildPointers()) {
            if (glyph != nullptr) {
                write_layers_of(*glyph, writer);
            }
        }
        return;
    }
    if (object.GetEffectivePathList(kEffectiveAll)->subPaths.empty()) {
        return;
    }
    write_layer(object, writer);
}

void CQB_VemoObjectExporterVemo2::write_layer(CQB_VemoObject& object, CQB_XmlWriter& writer) {
    const std::uint32_t fill = vemo2_color_value(object.fill_color);
    writer.WriteRaw("<layer id=\"").WriteUInt32(next_layer_id++);
    writer.WriteRaw("\" stype=\"shape\" name=\"");
    writer.WriteEscapedString(object.name);
    writer.WriteRaw("\" color=\"").WriteUInt32(fill);
    writer.WriteRaw(
        "\" selected=\"false\" visible=\"true\" locked=\"true\" expanded=\"false\" >\n");
    writer.WriteRaw("<objects>\n<shape id=\"").WriteUInt32(next_shape_id++);
    writer.WriteRaw("\" name=\"");
    writer.WriteEscapedString(object.name);
    writer.WriteRaw("\" library=\"");
    writer.WriteEscapedString(object.library);
    writer.WriteRaw("\" fill_type=\"color\" fill_color=\"").WriteUInt32(fill);
    writer.WriteRaw(
        "\" cutdraw_type=\"cut\" style=\"normal\" selected=\"false\" visible=\"true\" "
        "locked=\"true\" weld=\"false\" perm_group=\"false\" path_object=\"false\" "
        "rotate_type=\"angle\" >\n");
    writer.WriteRaw(
        "<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n");
    // The transform written is the identity, so the outline goes at its page place.
    const std::unique_ptr<CQB_VemoObject> placed = object.CreateOutlineCopy(0, kEffectiveAll);
    placed->em_width = object.em_width;
    placed->em_height = object.em_height;
    CQB_VemoPlyxV2::WriteObjectOutlines(*placed, writer);
    writer.WriteRaw("</shape>\n</objects>\n</layer>\n");
}

bool ExportForOlderEdition(CQB_VemoDocument& document, const CQB_FilePath& folder,
                           std::string* failure) {
    CQB_FilePath path;
    path.SetInFolder(folder, CQB_VemoObjectExporterVemo2::kSendToFileName);
    CQB_VemoObjectExporterOptions options = CQB_VemoObjectExporterVemo2::SendToOptions();
    CQB_VemoObjectExporterVemo2 exporter;
    const bool written = exporter.Export(&document, CurrentPageOf(&document), path, &options);
    if (!written && failure != nullptr) {
        *failure = exporter.GetFailureText();
    }
    return written;
}
