// Node creation, copies, anchor lookup and join types.
#include "geometry/path/path_node.h"

namespace tarnix::geometry {

std::unique_ptr<CQB_VemoPathNode> make_node(double x, double y, int32_t kind) {
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->x = node->x0 = x;
    node->y = node->y0 = y;
    node->kind = kind;
    return node;
}

}  // namespace tarnix::geometry

std::unique_ptr<CQB_VemoPathNode> CopyNode(const CQB_VemoPathNode& source, bool resetBase) {
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->x = source.x;
    node->y = source.y;
    node->reserved = source.reserved;
    node->kind = source.kind;
    node->joinType = source.joinType;
    // With the flag the base is re-seated on the current position (the transform is made
    // permanent).
    node->x0 = resetBase ? source.x : source.x0;
    node->y0 = resetBase ? source.y : source.y0;
    return node;
}

CQB_VemoPathNode* PrevAnchorNode(CQB_VemoPathNode* node) {
    while (node && node->IsControl()) {
        node = node->prev;
    }
    return node;
}

CQB_VemoPathNode* NextAnchorNode(CQB_VemoPathNode* node) {
    while (node && node->IsControl()) {
        node = node->next;
    }
    return node;
}

void SetNodeJoinType(CQB_VemoPathNode* node, int32_t joinType) {
    node->joinType = joinType;
    uint8_t visible = joinType == kJoinCorner ? 0 : 1;
    for (CQB_VemoPathNode* neighbour : {node->prev, node->next}) {
        if (neighbour && neighbour->IsControl()) {
            neighbour->flags[CQB_VemoPathNode::kFlagVisible] = visible;
        }
    }
}
