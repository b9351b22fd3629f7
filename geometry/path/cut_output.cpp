// A sub-path leaving the kernel segment by segment: path command records for the path details,
// and cut output to a cutter's command builder.
#include "geometry/path/cut_output.h"

#include <cmath>

#include "core/system/debug_log.h"
#include "geometry/path/path_command.h"
#include "geometry/path/segment_walk.h"

using tarnix::geometry::CommandDrawSink;
using tarnix::geometry::first_point_index;
using tarnix::geometry::walk_segments;

namespace {

// Squares of 10/z, reaching 6/z before the point and 4/z past it, both truncated.
void add_marker(CommandDrawSink* context, double x, double y) {
    double z = context->GetScale();
    if (!(z > 0) || !std::isfinite(z)) {
        return;
    }
    double c = std::trunc(6 / z);
    double s = std::trunc(10 / z);
    context->Rectangle(std::trunc(x - c), std::trunc(y - c), s, s);
}

}  // namespace

void CQB_VemoPathCommandMove::Draw(CommandDrawSink* context) const {
    add_marker(context, x, y);
    context->Fill();
}

void CQB_VemoPathCommandLine::Draw(CommandDrawSink* context) const {
    context->MoveTo(x0, y0);
    context->LineTo(x1, y1);
    context->Stroke();
    add_marker(context, x0, y0);
    add_marker(context, x1, y1);
    context->Fill();
}

void CQB_VemoPathCommandCubic::Draw(CommandDrawSink* context) const {
    context->MoveTo(x0, y0);
    context->CurveTo(c1x, c1y, c2x, c2y, x1, y1);
    context->Stroke();
    add_marker(context, x0, y0);
    add_marker(context, x1, y1);
    context->Fill();
}

void DeleteRecordsInList(tarnix::geometry::PathCommandList* list) {
    list->clear();
}

void CQB_VemoSubPath::AppendPathCommands(tarnix::geometry::PathCommandList* list) const {
    size_t start = first_point_index(nodes);
    if (start >= nodes.size()) {
        return;
    }
    list->push_back(std::make_unique<CQB_VemoPathCommandMove>(nodes[start]->x, nodes[start]->y));
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
            list->push_back(
                std::make_unique<CQB_VemoPathCommandLine>(from->x, from->y, end->x, end->y));
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            list->push_back(std::make_unique<CQB_VemoPathCommandCubic>(
                from->x, from->y, c1->x, c1->y, c2->x, c2->y, end->x, end->y));
        });
}

bool CQB_VemoSubPath::SendToPlugin(const tarnix::geometry::DeviceMapping* cutter,
                                   tarnix::geometry::CutCommandSink* builder) const {
    if (!cutter || !builder) {
        return false;
    }
    if (CQB_LogFile* log = builder->GetLogFile()) {
        LogMessage(log, "PathUSBCommands: %d", static_cast<int>(nodes.size()));
    }
    size_t start = first_point_index(nodes);
    if (start >= nodes.size()) {
        return true;
    }
    const bool blackout = nestingState == kNestingInner;
    const bool pierce = pierceMark != 0;
    if (blackout) {
        builder->BeginBlackout();
    }
    if (pierce) {
        builder->BeginPierce();
    }
    const tarnix::geometry::CutSettingsValues* settings = builder->GetCurrentToolData();
    const int passes = settings ? settings->GetPassCount() : 1;
    builder->SetPassCount(passes);

    struct Device {
        double x, y;
    };
    auto map = [&](const CQB_VemoPathNode* node) {
        Device d{};
        cutter->MapToDevice(node->x, node->y, &d.x, &d.y);
        cutter->MirrorForDevice(&d.x, &d.y);
        return d;
    };

    int segments_sent = 0;
    for (int pass = 0; pass < passes; ++pass) {
        bool marked = false;
        auto offer_mark = [&](int index) {
            if (!marked) {
                marked = builder->MarkPassStart(index);
            }
        };
        Device first = map(nodes[start].get());
        // A closed outline goes round again without lifting between passes.
        if (!closed || pass == 0) {
            builder->MoveTo(first.x, first.y);
            if (pierce) {
                builder->LineTo(first.x, first.y, first.x, first.y);
                offer_mark(pass);
            }
        }
        Device previous = first;
        walk_segments(
            nodes, start,
            [&](CQB_VemoPathNode*, CQB_VemoPathNode* end) {
                Device e = map(end);
                if (pierce) {
                    builder->MoveTo(e.x, e.y);
                    builder->LineTo(e.x, e.y, e.x, e.y);
                } else {
                    builder->LineTo(previous.x, previous.y, e.x, e.y);
                }
                previous = e;
                ++segments_sent;
                offer_mark(pass + 1);
            },
            [&](CQB_VemoPathNode*, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
                CQB_VemoPathNode* end) {
                Device a = map(c1), b = map(c2), e = map(end);
                builder->CurveTo(previous.x, previous.y, a.x, a.y, b.x, b.y, e.x, e.y);
                previous = e;
                ++segments_sent;
                offer_mark(pass + 1);
            });
        if (!closed && segments_sent > 0) {
            builder->EndPath(false);
        }
    }
    if (closed && segments_sent > 0) {
        builder->EndPath(true);
    }
    if (blackout) {
        builder->EndBlackout();
    }
    if (pierce) {
        builder->EndPierce();
    }
    return true;
}
