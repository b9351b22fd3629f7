// The shared print-and-cut correction and the cut page rotation that cutters map points with.
#pragma once

namespace tarnix::operations {

// Filled by the registration marks; the reset state only converts.
struct PrintCutCorrectionValues {
    double scale_x = 1.0;
    double scale_y = 1.0;
    // Inches.
    double offset_x = 0.0;
    double offset_y = 0.0;
    // Degrees.
    double rotation = 0.0;
    // Inches.
    double centre_x = 0.0;
    double centre_y = 0.0;
};

// The rotation (0 or 90 degrees) and media size in inches of the page about to be cut.
struct CutPageRotation {
    double rotation = 0.0;
    double width = 0.0;
    double height = 0.0;
};

}  // namespace tarnix::operations

// The process-wide correction; read and filled on the UI thread and by the cut worker while the
// UI thread waits.
tarnix::operations::PrintCutCorrectionValues& PrintCutCorrection();
// Scales 1; offsets, rotation and centre 0.
void ResetPrintCutCorrection();

void SetCutPageRotation(double rotation, double width, double height);
const tarnix::operations::CutPageRotation& GetCutPageRotation();
