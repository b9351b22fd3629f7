// The "rhinestone" element of the older project versions: stone name, size, spacing and fill.
#pragma once

class CQB_XmlWriter;
struct CQB_VemoRhinestoneSettings;

namespace tarnix::formats::legacy {

// An empty element closed by a blank, "/>" and a line break.
void write_classic_rhinestone(const CQB_VemoRhinestoneSettings& settings, CQB_XmlWriter& writer);

}  // namespace tarnix::formats::legacy
