// Opening a closed sub-path at one of its nodes.
#pragma once

struct CQB_VemoPathNode;
struct CQB_VemoSubPath;

namespace tarnix::geometry {

// A closed sub-path opened at one of its on-curve nodes, which then starts it and ends it;
// false, nothing changed, for an open sub-path or a node not on it.
bool OpenAtNode(CQB_VemoSubPath& sub_path, CQB_VemoPathNode* node);

}  // namespace tarnix::geometry
