// The shared print-and-cut correction and the cut page rotation.
#include "operations/print_cut_correction.h"

namespace {

tarnix::operations::CutPageRotation g_cut_page_rotation;

}  // namespace

tarnix::operations::PrintCutCorrectionValues& PrintCutCorrection() {
    static tarnix::operations::PrintCutCorrectionValues correction;
    return correction;
}

void ResetPrintCutCorrection() {
    PrintCutCorrection() = tarnix::operations::PrintCutCorrectionValues{};
}

void SetCutPageRotation(double rotation, double width, double height) {
    g_cut_page_rotation.rotation = rotation;
    g_cut_page_rotation.width = width;
    g_cut_page_rotation.height = height;
}

const tarnix::operations::CutPageRotation& GetCutPageRotation() {
    return g_cut_page_rotation;
}
