// zint's encoder and SVG printer called once per symbol, and the bars joined after import.
#include "ui/dialogs/generators/zint_barcode.h"

#include <stdlib.h>
#include <unistd.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"

namespace {

constexpr int kZintSymbologies[CQB_ZintBarcode::kKindCount] = {
    BARCODE_CODE39, BARCODE_CODE128, BARCODE_EANX, BARCODE_GS1_128, BARCODE_UPCA, BARCODE_UPCE,
};
// zint's SVG draws a module two units wide at scale 1; at half scale a module is one unit, which
// the importer reads as one point, so the bars come out as tall as asked.
constexpr float kZintModuleScale = 0.5f;
// No background rectangle: it would be cut as an outline, and its left edge is the first bar's.
constexpr const char* kZintNoBackground = "ffffff00";

struct ZintSymbolFree {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

int zint_points(double inches) {
    const double points = inches * 72;
    if (!std::isfinite(points) || points <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(points, static_cast<double>(std::numeric_limits<int>::max())));
}

void zint_outline_extent(const CQB_VemoObject& shape, double& x1, double& y1, double& x2,
                         double& y2) {
    for (const auto& sub : shape.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            x1 = std::min(x1, node->x);
            y1 = std::min(y1, node->y);
            x2 = std::max(x2, node->x);
            y2 = std::max(y2, node->y);
        }
    }
}

std::size_t zint_point_count(const CQB_VemoObject& shape) {
    std::size_t count = 0;
    for (const auto& sub : shape.path_list.subPaths) {
        count += sub->nodes.size();
    }
    return count;
}

}  // namespace

int CQB_ZintBarcode::SymbologyOfKind(std::int32_t kind) {
    return kind >= 0 && kind < kKindCount ? kZintSymbologies[kind] : BARCODE_CODE128;
}

const wchar_t* CQB_ZintBarcode::ResultText(int result) {
    switch (result) {
        case ZINT_ERROR_TOO_LONG:
            return L"Too long";
        case ZINT_ERROR_INVALID_DATA:
            return L"Invalid data";
        case ZINT_ERROR_INVALID_CHECK:
            return L"Invalid check";
        case ZINT_ERROR_INVALID_OPTION:
            return L"Invalid option";
        case ZINT_ERROR_ENCODING_PROBLEM:
            return L"Encoding problem";
        default:
            return L"Failed to create code";
    }
}

bool CQB_ZintBarcode::EncodeToFile(const CQB_VemoBarcodeOptions& options) {
    // A longer name would be cut by zint and written somewhere else.
    const std::string path = options.output_path.GetPathUtf8();
    if (path.empty() || path.size() > kMaxOutputPathBytes) {
        result_ = kResultFileAccess;
        return false;
    }
    const std::unique_ptr<zint_symbol, ZintSymbolFree> symbol(ZBarcode_Create());
    if (!symbol) {
        result_ = kResultMemory;
        return false;
    }
    symbol->symbology = SymbologyOfKind(options.kind);
    std::memcpy(symbol->outfile, path.c_str(), path.size() + 1);
    // zint overwrites the width with the symbol's width in modules.
    symbol->width = zint_points(options.width);
    symbol->height = static_cast<float>(zint_points(options.height));
    symbol->scale = kZintModuleScale;
    std::memcpy(symbol->bgcolour, kZintNoBackground, std::strlen(kZintNoBackground) + 1);
    std::string data = options.data.ToUtf8StdString();
    zint_seg segment{};
    segment.source = reinterpret_cast<unsigned char*>(data.data());
    segment.length = static_cast<int>(
        std::min<std::size_t>(data.size(), std::numeric_limits<int>::max()));
    segment.eci = symbol->eci;
    result_ = ZBarcode_Encode_Segs(symbol.get(), &segment, 1);
    if (result_ != 0) {
        return false;
    }
    result_ = ZBarcode_Print(symbol.get(), 0);
    return result_ == 0;
}

std::unique_ptr<CQB_VemoObject> ImportBarcodeSymbol(const CQB_FilePath& path) {
    CQB_VemoObjectImporterSvg importer;
    std::unique_ptr<CQB_VemoObject> imported =
        importer.ImportFile(path, CQB_VemoObjectImporterSvg::kUnits72);
    if (!imported) {
        return nullptr;
    }
    if (imported->children.size() == 1 && imported->children[0]->GetKind() == kKindGroup) {
        return imported->TakeChild(imported->children[0].get());
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    while (!imported->children.empty()) {
        std::unique_ptr<CQB_VemoObject> child = imported->TakeChild(imported->children[0].get());
        if (!child || !group->AppendChild(child.get())) {
            return nullptr;
        }
        (void)child.release();  // the group owns it now
    }
    group->UpdateBoundsFromChildren();
    return group;
}

int MergeBarcodeBars(CQB_VemoObject& group) {
    std::map<double, CQB_VemoObject*> first_at_edge;
    std::vector<CQB_VemoObject*> merged;
    int pairs = 0;
    for (const auto& child : group.children) {
        if (child->GetKind() != kKindShape) {
            continue;
        }
        double x = 0, y = 0;
        child->GetPosition(&x, &y);
        const auto entered = first_at_edge.find(x);
        if (entered == first_at_edge.end()) {
            first_at_edge.emplace(x, child.get());
            continue;
        }
        CQB_VemoObject& keep = *entered->second;
        if (zint_point_count(keep) > 1) {
            double x1 = std::numeric_limits<double>::infinity(), y1 = x1;
            double x2 = -x1, y2 = -x1;
            zint_outline_extent(keep, x1, y1, x2, y2);
            zint_outline_extent(*child, x1, y1, x2, y2);
            keep.path_list.Clear();
            keep.path_list.AddRectangle(x1, y1, x2, y2);
            keep.UpdateBoundsFromPaths();
        }
        merged.push_back(child.get());
        first_at_edge.erase(entered);
        ++pairs;
    }
    for (CQB_VemoObject* piece : merged) {
        group.RemoveChild(piece, true, nullptr);
    }
    if (pairs > 0) {
        group.UpdateBoundsFromChildren();
    }
    return pairs;
}

namespace tarnix::ui {

std::string make_private_barcode_file(const std::string& folder) {
    static constexpr char kName[] = "bar_XXXXXX.svg";
    static constexpr int kSuffixLength = 4;
    if (folder.empty()) {
        return {};
    }
    std::string name = folder;
    if (name.back() != '/') {
        name += '/';
    }
    name += kName;
    if (name.size() > CQB_ZintBarcode::kMaxOutputPathBytes) {
        return {};
    }
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemps(buffer.data(), kSuffixLength);
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return buffer.data();
}

}  // namespace tarnix::ui
