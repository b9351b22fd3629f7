// The undo codec: one version-5 project object per writing or reading pass.
#include "formats/project/undo_codec.h"

#include <memory>
#include <string>

#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/cut_records.h"
#include "document/objects/object.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_codec.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"

namespace tarnix::formats {
namespace {

// Accepts a text element without glyphs.
constexpr std::uint32_t kReadTextWithoutGlyphs = 0x10;
// An internal file: pictures are named by their working copies.
constexpr std::uint32_t kUndoWriteMode = 3;

class PlyxUndoPass final : public tarnix::document::UndoProjectPass {
public:
    void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) override {
        plyx.WritePage(page, writer);
    }
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override {
        return plyx.ReadPage(page, element);
    }
    void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        plyx.WriteObject(object, writer);
    }
    std::unique_ptr<CQB_VemoObject> ReadObjectElement(const char* name,
                                                      _xmlNode* element) override {
        return plyx.ReadObjectElement(name, element);
    }
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override {
        return plyx.ReadObjectByKind(object, element);
    }
    void WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        plyx.WriteObjectAttributes(object, writer);
    }
    bool ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) override {
        return plyx.ReadObjectAttributes(object, element);
    }
    // The project writer opens with the quote that closes a preceding value; a record's
    // element has none, so the list starts with a blank instead.
    void WriteNameAttributes(const CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        ProjectTextWriter text;
        plyx.WriteNameAttributes(object, text);
        std::string list = text.Text();
        if (!list.empty() && list.front() == '"') {
            list.erase(0, 1);
        }
        writer.WriteRaw(list.c_str());
    }
    void ReadNameAttributes(CQB_VemoObject& object, _xmlNode* element) override {
        plyx.ReadNameAttributes(object, element);
    }
    void WriteGlyph(CQB_VemoObject& glyph, CQB_XmlWriter& writer) override {
        plyx.WriteGlyph(glyph, writer);
    }
    bool ReadGlyph(CQB_VemoObject& glyph, _xmlNode* element) override {
        return plyx.ReadGlyph(glyph, element);
    }
    void WriteGradientFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        plyx.WriteGradientFill(object, writer);
    }
    bool ReadGradientFill(CQB_VemoGradient& gradient, _xmlNode* element) override {
        return plyx.ReadGradientFill(gradient, element);
    }
    void WritePatternFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        plyx.WritePatternFill(object, writer);
    }
    std::unique_ptr<CQB_VemoPatternFill> ReadPatternFill(_xmlNode* element) override {
        auto record = std::make_unique<CQB_VemoPatternFill>();
        if (!plyx.ReadPatternFill(*record, element)) {
            return nullptr;
        }
        return record;
    }
    void WriteMaterialPreset(const CQB_VemoObject& object, CQB_XmlWriter& writer) override {
        plyx.WriteMaterialPreset(object, writer);
    }
    std::unique_ptr<tarnix::document::CutMaterialPreset> ReadMaterialPreset(
        _xmlNode* element) override {
        const CQB_VemoMaterialPresetAccess* access = GetMaterialPresetAccess();
        if (access == nullptr) {
            return nullptr;
        }
        std::unique_ptr<tarnix::document::CutMaterialPreset> preset = access->NewPreset();
        if (preset == nullptr || !plyx.ReadMaterialPreset(*preset, element)) {
            return nullptr;
        }
        return preset;
    }
    void AcceptTextWithoutGlyphs() override { plyx.data.read_mode |= kReadTextWithoutGlyphs; }
    void AcceptAssetsFolder(const CQB_FilePath& folder) override {
        plyx.data.recovered_assets = folder;
    }

    CQB_VemoPlyxV5 plyx;
};

class PlyxUndoCodec final : public tarnix::document::UndoProjectCodec {
public:
    std::unique_ptr<tarnix::document::UndoProjectPass> StartWriting(
        CQB_VemoDocument& document) override {
        auto pass = std::make_unique<PlyxUndoPass>();
        pass->plyx.data.document = &document;
        pass->plyx.data.write_mode = kUndoWriteMode;
        pass->document = &document;
        return pass;
    }
    std::unique_ptr<tarnix::document::UndoProjectPass> StartReading(
        CQB_VemoDocument& document, std::uint32_t read_mode, CQB_UndoAction_Vemo* action) override {
        auto pass = std::make_unique<PlyxUndoPass>();
        pass->plyx.data.document = &document;
        pass->plyx.data.read_mode = read_mode;
        // Undo restores the page as it was: score lines stay score lines.
        pass->plyx.data.cut_type_conversion = false;
        pass->plyx.data.internal_read = true;
        pass->document = &document;
        pass->action = action;
        return pass;
    }
    bool SaveProject(const CQB_FilePath& path, CQB_VemoDocument& document) override {
        CQB_VemoPlyxV5 plyx;
        // The Recovered Projects window shows the rendered page.
        return plyx.Save(path, &document, kPlyxSaveRenderedPreview);
    }
};

}  // namespace

void install_undo_codec() {
    static PlyxUndoCodec codec;
    tarnix::document::set_undo_codec(&codec);
}

}  // namespace tarnix::formats
