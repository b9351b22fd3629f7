// What the registration-mark tests share: barcode services built on qrcodegen, a maker whose
// model holds a plain layout, and a settings store kept in memory.
#pragma once

#include <qrcodegen.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/prefs_manager.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/barcode_services.h"
#include "cutting/marks/reg_marks.h"
#include "document/objects/object.h"
#include "operations/object_services.h"

namespace tarnix::test {

// Stands in for the QR code builder and the SVG importer: the "imported" group is made straight
// from qrcodegen's modules, a white background first and one shape of dark module squares second.
class QrBarcodeServices : public tarnix::cutting::BarcodeServices {
public:
    static constexpr double kModule = 4.0;

    bool BuildQRCodeSvg(const CQB_WString& text, std::string& svg) override {
        texts.push_back(text.ToUtf8StdString());
        svg.clear();
        if (fail_build) {
            return false;
        }
        svg = "<svg>" + texts.back() + "</svg>";
        return true;
    }

    std::unique_ptr<CQB_VemoObject> ImportSvg(const std::string&) override {
        if (fail_import || texts.empty()) {
            return nullptr;
        }
        const qrcodegen::QrCode qr =
            qrcodegen::QrCode::encodeText(texts.back().c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
        const int n = qr.getSize();
        auto group = tarnix::operations::new_group();
        auto background = tarnix::operations::new_shape();
        background->path_list.AddRectangle(-kModule, -kModule, (n + 1) * kModule,
                                           (n + 1) * kModule);
        auto modules = tarnix::operations::new_shape();
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (qr.getModule(x, y)) {
                    modules->path_list.AddRectangle(x * kModule, y * kModule, (x + 1) * kModule,
                                                    (y + 1) * kModule);
                }
            }
        }
        group->AdoptChild(std::move(background));
        group->AdoptChild(std::move(modules));
        return group;
    }

    std::vector<std::string> texts;
    bool fail_build = false;
    bool fail_import = false;
};

// A model whose settings hold the plain layout the Zorvel and Pelvor4 models use.
class MarkedSettings : public CQB_VemoCutterSettings {
public:
    MarkedSettings(CQB_VemoCutter* cutter, const wchar_t* name)
        : CQB_VemoCutterSettings(cutter, name), marks(cutter) {
        marks.ApplyDefaults();
    }
    CQB_VemoRegMarksBase* GetRegMarks() override { return &marks; }

    CQB_VemoRegMarksFoison marks;
};

class MarksCutter : public CQB_VemoCutter {
public:
    MarksCutter() : model(this, L"Marked") {
        SetMakerId(7);
        SetCompanyKey(L"marksco");
        SetDisplayName(L"MarksCo");
        AddModel(&model);
    }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override {
        return const_cast<MarkedSettings*>(&model);
    }

    MarkedSettings model;
};

// Named values in memory; every typed value is kept as a double.
class MemoryStore : public CQB_PrefsManager {
public:
    using CQB_PrefsManager::ReadDword;
    using CQB_PrefsManager::WriteDword;

    bool ReadDouble(const wchar_t* name, double& out) override { return read(name, out); }
    bool WriteDouble(const wchar_t* name, double value) override { return write(name, value); }
    bool ReadBool(const wchar_t* name, bool& out) override {
        double v = 0;
        if (!read(name, v)) {
            return false;
        }
        out = v != 0;
        return true;
    }
    bool WriteBool(const wchar_t* name, bool value) override { return write(name, value); }
    bool ReadDword(const wchar_t* name, std::int32_t& out) override {
        double v = 0;
        if (!read(name, v)) {
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    bool WriteDword(const wchar_t* name, std::int32_t value) override { return write(name, value); }

    std::map<std::wstring, double> values;

private:
    bool read(const wchar_t* name, double& out) const {
        const auto it = values.find(name);
        if (it == values.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    bool write(const wchar_t* name, double value) {
        values[name] = value;
        return true;
    }
};

}  // namespace tarnix::test
