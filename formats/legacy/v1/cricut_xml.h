// Value reads of the version-1 elements.
#pragma once

struct _xmlNode;

namespace tarnix::formats {

// A real attribute; one that is missing or not finite leaves the value as it was.
bool read_finite(_xmlNode* node, const char* name, double& value);

}  // namespace tarnix::formats
