// CQB_VemoObjectExporterSvg: writes a page, a list of objects or the tiles of a page as SVG.
#pragma once

#include <memory>
#include <vector>

#include "core/text/color.h"
#include "formats/foreign/object_exporter.h"

namespace svgtk {
class CQB_SvgDocument;
class CQB_SvgObj;
}

class CQB_VemoObjectExporterSvg : public CQB_VemoObjectExporter {
public:
    // Passed down the object tree: the clip path or mask its shapes refer to, and whether
    // groups are written flat (the content of a clip path).
    struct Context {
        svgtk::CQB_SvgObj* clip = nullptr;
        svgtk::CQB_SvgObj* mask = nullptr;
        bool flatten = false;
    };

    CQB_VemoObjectExporterSvg();
    ~CQB_VemoObjectExporterSvg() override;

    bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                CQB_VemoObjectExporterOptions* options) override;
    virtual bool ExportObjects(CQB_VemoDocument* document, CQB_VemoPage* page,
                               const std::vector<CQB_VemoObject*>* objects,
                               const CQB_FilePath& path, CQB_VemoObjectExporterOptions* options);
    // One file per tile: the first at `path`, the others beside it as NAME_T02.svg and on.
    // False when any tile failed; the tiles written before stay.
    virtual bool ExportTiles(CQB_VemoDocument* document, CQB_VemoPage* page,
                             const CQB_FilePath& path, CQB_VemoObjectExporterOptions* options);
    virtual bool ExportTile(int index, CQB_VemoDocument* document, CQB_VemoPage* page,
                            const CQB_FilePath& path, CQB_VemoObjectExporterOptions* options);

    // Left, top, right, bottom in display units of the objects' positions and sizes; false for
    // an empty list.
    static bool GetObjectListBounds(const std::vector<CQB_VemoObject*>& objects, double box[4]);

    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObjectExporterOptions* options = nullptr;
    bool writeIds = true;
    bool expandDashes = false;
    bool skipImages = false;
    bool patternAsBlack = false;
    bool gradientAsSolid = false;
    bool noClipping = false;
    bool fillUnfilled = false;
    CQB_Color unfilledColor;
    double scale = 1.0;
    CQB_VemoTilingData_Tile* tile = nullptr;  // not owned

private:
    bool compatible() const;
    // Stores what the operation writes; the compatible mode writes no ids and forces 72 dpi.
    void begin(CQB_VemoDocument* doc, CQB_VemoPage* pg, CQB_VemoObjectExporterOptions* opts,
               CQB_VemoTilingData_Tile* written_tile);
    void write_layers(svgtk::CQB_SvgDocument& svg);
    void set_scale_and_unit(std::int32_t& unit);
    // Starts the document with the program's comment, namespace and resolution.
    bool start(svgtk::CQB_SvgDocument& svg, const CQB_FilePath& path, double width_inches,
               double height_inches, bool size_flags, bool xy_only_when_compatible);
    bool finish(svgtk::CQB_SvgDocument& svg);
    void export_marks(svgtk::CQB_SvgDocument& svg);
    void ExportObject(CQB_VemoObject* object, const Context& context, svgtk::CQB_SvgObj* parent,
                      svgtk::CQB_SvgDocument& svg, bool is_mark);
    void export_leaf(CQB_VemoObject* object, const Context& context, svgtk::CQB_SvgObj* parent,
                     svgtk::CQB_SvgDocument& svg);
    void export_image(CQB_VemoObject* object, const Context& context, svgtk::CQB_SvgObj* parent,
                      svgtk::CQB_SvgDocument& svg);
    void export_tile_piece(CQB_VemoObject* object, const Context& context,
                           svgtk::CQB_SvgObj* parent, svgtk::CQB_SvgDocument& svg);
    // The tile widened by its overlaps, internal units.
    void tile_rectangle(double rect[4]) const;
    void hand_over(std::unique_ptr<svgtk::CQB_SvgObj> element, svgtk::CQB_SvgObj* parent,
                   svgtk::CQB_SvgDocument& svg);
};
