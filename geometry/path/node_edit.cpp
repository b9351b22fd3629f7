// Node editing on a sub-path: join type conversion, coupled handles, node and segment removal,
// opening at a node.
#include <cmath>

#include "geometry/path/detail/node_helpers.h"
#include "geometry/path/open_at_node.h"
#include "geometry/path/sub_path.h"

using tarnix::geometry::make_node;
using namespace tarnix::geometry::detail;

namespace {

// Inserts control nodes at a and b before the node at `before` (in that order).
void insert_controls(CQB_VemoSubPath* s, CQB_VemoPathNode* before, Vec a, Vec b) {
    s->InsertNodeBefore(index_of(s->nodes, before), make_node(a.x, a.y, kNodeControl));
    s->InsertNodeBefore(index_of(s->nodes, before), make_node(b.x, b.y, kNodeControl));
}

}  // namespace

bool CQB_VemoSubPath::ConvertNode(CQB_VemoPathNode* node, int mode) {
    if (!node || node->IsControl() || nodes.size() < 3 || index_of(nodes, node) == kAbsent) {
        return false;
    }
    // An end node stands for the junction of first and last node, converted as one node.
    CQB_VemoPathNode* w = node;
    CQB_VemoPathNode* g = node;
    if (!node->prev || !node->next) {
        w = LastNode();
        g = FirstNode();
    }
    CQB_VemoPathNode* k = w->prev;  // incoming side
    CQB_VemoPathNode* i = g->next;  // outgoing side
    const Vec n = pos(node), wp = pos(w), gp = pos(g), kp = pos(k), ip = pos(i);
    const bool symmetric = mode == kJoinSymmetric;

    if (mode == kJoinCorner) {
        if (k->IsControl()) {
            set_pos(k, wp);
        }
        if (i->IsControl()) {
            set_pos(i, gp);
        }
    } else if (mode == kJoinCusp) {
        if (!k->IsControl()) {
            insert_controls(this, w, wp + (kp - wp) * 0.75, wp + (kp - wp) * 0.25);
        }
        if (!i->IsControl()) {
            insert_controls(this, i, gp + (ip - gp) * 0.25, gp + (ip - gp) * 0.75);
        } else if (closed || g != FirstNode()) {
            set_pos(i, gp);
        }
    } else if (mode == kJoinSmooth || symmetric) {
        if (k->IsControl() && i->IsControl()) {
            if (norm(kp - n) > 0) {
                set_pos(i, symmetric ? wp + (wp - kp) : gp + unit(wp - kp) * norm(ip - gp));
            } else {
                CQB_VemoPathNode* pa = PrevAnchorNode(k->prev);
                CQB_VemoPathNode* na = NextAnchorNode(i->next);
                if (pa && na) {
                    Vec t = wp - (pos(na) - pos(pa)) * 0.5;
                    double incoming = norm(pos(pa) - wp) / 3;
                    set_pos(k, n + unit(t - wp) * incoming);
                    double out = symmetric ? incoming : norm(pos(na) - gp) / 3;
                    set_pos(i, gp + unit(gp - t) * out);
                }
            }
        } else if (k->IsControl()) {
            double kw = norm(kp - wp);
            if (kw > 0) {
                insert_controls(this, i, gp + unit(gp - kp) * kw, ip);
            } else {
                // The junction of a closed outline has no node after W; its outgoing side is G.
                CQB_VemoPathNode* pa = PrevAnchorNode(k->prev);
                CQB_VemoPathNode* na = NextAnchorNode(g->next);
                if (pa && na) {
                    Vec t = wp - (pos(na) - pos(pa)) * 0.5;
                    double incoming = norm(pos(pa) - wp) / 3;
                    set_pos(k, wp + unit(t - wp) * incoming);
                    double out = symmetric ? incoming : norm(pos(na) - gp) / 3;
                    insert_controls(this, i, gp + unit(gp - t) * out, ip);
                }
            }
        } else if (i->IsControl()) {
            insert_controls(this, w, kp, wp + unit(wp - ip) * norm(ip - gp));
        } else {
            Vec t = wp - (ip - kp) * 0.5;
            double incoming = norm(kp - wp) / 3;
            double out = symmetric ? incoming : norm(ip - gp) / 3;
            insert_controls(this, w, kp, n + unit(t - wp) * incoming);
            insert_controls(this, i, gp + unit(gp - t) * out, ip);
        }
    }
    SetNodeJoinType(w, mode);
    if (g != w) {
        SetNodeJoinType(g, mode);
    }
    RefreshBounds();
    return true;
}

void CQB_VemoSubPath::MoveControlNode(CQB_VemoPathNode* control, double x, double y) {
    if (!control || !control->IsControl()) {
        return;
    }
    set_pos(control, {x, y});
    CQB_VemoPathNode* anchor = nullptr;
    CQB_VemoPathNode* opposite = nullptr;
    if (control->prev && !control->prev->IsControl()) {
        anchor = control->prev;
        opposite = anchor->prev;
    } else if (control->next && !control->next->IsControl()) {
        anchor = control->next;
        opposite = anchor->next;
    }
    if (!opposite || !opposite->IsControl()) {
        return;
    }
    Vec a = pos(anchor), c = pos(control);
    if (anchor->joinType == kJoinSymmetric) {
        set_pos(opposite, a - (c - a));
    } else if (anchor->joinType == kJoinSmooth) {
        set_pos(opposite, a + unit(a - c) * norm(pos(opposite) - a));
    }
}

bool CQB_VemoSubPath::DeleteNode(CQB_VemoPathNode* node) {
    size_t at = index_of(nodes, node);
    if (at == kAbsent || nodes.size() < 2) {
        return false;
    }
    const size_t last = nodes.size() - 1;
    size_t lo = at, hi = at;
    auto back_over_controls = [&](size_t from) {
        size_t j = from;
        while (j > 0 && at - j < 2 && nodes[j - 1]->IsControl()) {
            --j;
        }
        return j;
    };
    auto forward_over_controls = [&](size_t from) {
        size_t j = from;
        while (j < last && j - at < 2 && nodes[j + 1]->IsControl()) {
            ++j;
        }
        return j;
    };
    if (at == last) {
        lo = back_over_controls(at);
    } else if (at == 0) {
        hi = forward_over_controls(at);
    } else {
        bool control_before = nodes[at - 1]->IsControl();
        bool control_after = nodes[at + 1]->IsControl();
        if (control_before && control_after) {
            // The outer handles of both cubics make one cubic across the gap.
            lo = at - 1;
            hi = at + 1;
        } else if (control_after) {
            hi = forward_over_controls(at);
        } else if (control_before) {
            lo = back_over_controls(at);
        }
    }
    if (lo == 0 && hi == last) {
        return false;
    }
    erase_nodes(this, lo, hi);
    if (closed && at == last) {
        nodes.front()->TakePositionOf(*nodes.back());
    } else if (closed && at == 0) {
        nodes.back()->TakePositionOf(*nodes.front());
    }
    return true;
}

bool CQB_VemoSubPath::RemoveLastSegment() {
    if (nodes.size() < 2) {
        return false;
    }
    CQB_VemoPathNode* before = nodes.back()->prev;
    if (!before) {
        return false;
    }
    size_t last = nodes.size() - 1;
    if (!before->IsControl()) {
        erase_nodes(this, last, last);
        return true;
    }
    if (before->prev && before->prev->IsControl()) {
        erase_nodes(this, last - 2, last);
        return true;
    }
    return false;
}

namespace tarnix::geometry::detail {

void erase_nodes(CQB_VemoSubPath* subPath, size_t lo, size_t hi) {
    NodeVector& nodes = subPath->nodes;
    if (lo > hi || hi >= nodes.size()) {
        return;
    }
    for (size_t j = lo; j <= hi; ++j) {
        CQB_VemoPathNode* gone = nodes[j].get();
        if (subPath->penNode == gone) {
            subPath->penNode = nullptr;
        }
        if (subPath->previousPenNode == gone) {
            subPath->previousPenNode = nullptr;
        }
    }
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(lo),
                nodes.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
    relink(nodes);
}

}  // namespace tarnix::geometry::detail

bool tarnix::geometry::OpenAtNode(CQB_VemoSubPath& sub_path, CQB_VemoPathNode* node) {
    if (!sub_path.closed || node == nullptr || node->IsControl() ||
        index_of(sub_path.nodes, node) == kAbsent) {
        return false;
    }
    sub_path.MakeStartNode(node);
    sub_path.closed = 0;
    return true;
}
