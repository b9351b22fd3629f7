// One-dimensional barcodes drawn by zint into an SVG file, and the bars of the imported symbol
// joined where zint drew one bar in two pieces. No window here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

class CQB_VemoObject;

// What the barcode dialog asks for; sizes in inches.
struct CQB_VemoBarcodeOptions {
    // Position in the kind list: Code 39, Code 128, EAN, EAN 128, UPC, UPC E.
    std::int32_t kind = 1;
    CQB_WString data;
    CQB_FilePath output_path;
    double width = 1.5;
    double height = 0.5;
};

// One encoding run; the zint result code of the last run stays here (0 for success).
class CQB_ZintBarcode {
public:
    // The result code when no symbol could be allocated, and when the output path is longer
    // than zint's file name holds.
    static constexpr int kResultMemory = 11;
    static constexpr int kResultFileAccess = 10;
    // zint's output file name holds this many bytes before its terminating zero.
    static constexpr std::size_t kMaxOutputPathBytes = 255;
    // The number of kinds; any other kind encodes as Code 128.
    static constexpr int kKindCount = 6;

    virtual ~CQB_ZintBarcode() = default;

    // Writes the symbol of the options' data to the output path (SVG by its extension): true
    // when written. Warnings count as failures. One module is one point (1/72 in), the bars are
    // the options' height tall, and zint draws no background rectangle.
    bool EncodeToFile(const CQB_VemoBarcodeOptions& options);
    int GetResult() const { return result_; }

    // The zint symbology a kind selects.
    static int SymbologyOfKind(std::int32_t kind);
    // The text the dialog shows for a result code.
    static const wchar_t* ResultText(int result);

private:
    int result_ = 0;
};

// The symbol of zint's SVG file as one group (the file's one top-level group, or its top-level
// objects gathered into one), a module to a point whatever resolution the user reads other SVG
// files at; null when nothing imports.
std::unique_ptr<CQB_VemoObject> ImportBarcodeSymbol(const CQB_FilePath& path);

// Joins shapes of the group that share a left edge into one rectangle over both, in pairs, and
// deletes the second of each pair. Answers the number of pairs joined.
int MergeBarcodeBars(CQB_VemoObject& group);

namespace tarnix::ui {

// A new empty file of this run's own, "bar_XXXXXX.svg" in `folder` made with mkstemps (mode
// 0600), so that two dialogs never share one; its path in UTF-8, or empty when it cannot be made
// or when its name would be longer than zint takes (nothing is created then).
std::string make_private_barcode_file(const std::string& folder);

}  // namespace tarnix::ui
