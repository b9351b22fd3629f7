// Which vector units the pixel kernels may use: the machine's widest the build knows, chosen at
// run time so one build serves every x86-64 processor. Tests turn the wide units off to compare
// both kernels; the results are the same bit for bit.
#pragma once

namespace tarnix::core {

// True when the processor has AVX2 and the wide kernels are not turned off.
bool UseAvx2();
// Turns the wide kernels off (false) or back on where the processor has them (true).
void AllowWideVectorUnits(bool allowed);

}  // namespace tarnix::core
