// Outline objects: sub-paths read into the scan-line engine, cleaned, offset or merged there,
// and the engine's contours read back as sub-paths.
#include "document/derived/outline_object.h"

#include <cmath>

#include "geometry/kit/segments.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

using tarnix::geometry::EnginePoint;
using tarnix::geometry::Path;
using tarnix::geometry::Shape;

namespace {

constexpr double kReadThreshold = 0.03;

bool near_each_other(const CQB_VemoPathNode& a, const CQB_VemoPathNode& b) {
    return std::abs(a.x0 - b.x0) <= 0.1 && std::abs(a.y0 - b.y0) <= 0.1;
}

double point_segment_distance(EnginePoint p, EnginePoint a, EnginePoint b) {
    const EnginePoint d = b - a;
    const double len2 = tarnix::geometry::dot(d, d);
    double t = len2 > 0 ? tarnix::geometry::dot(p - a, d) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return tarnix::geometry::length(p - (a + d * t));
}

}  // namespace

CQB_VemoObjectLivarot::CQB_VemoObjectLivarot() = default;

CQB_VemoObjectLivarot::~CQB_VemoObjectLivarot() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectLivarot::NewInstance() const {
    return std::make_unique<CQB_VemoObjectLivarot>();
}

bool CQB_VemoObjectLivarot::skips(const CQB_VemoObject& source,
                                  const CQB_VemoSubPath& sub_path) const {
    return IsBlackoutStyle(source.style) && sub_path.nestingState == kNestingInner;
}

void CQB_VemoObjectLivarot::read_sub_path(const CQB_VemoSubPath& sub_path, Path& into) const {
    const auto& nodes = sub_path.nodes;
    if (nodes.empty()) {
        return;
    }
    const bool base = use_base_positions != 0;
    auto at = [base](const CQB_VemoPathNode& n) {
        return base ? EnginePoint{n.x0, n.y0} : EnginePoint{n.x, n.y};
    };
    into.MoveTo(at(*nodes[0]));
    const CQB_VemoPathNode* current = nodes[0].get();
    for (size_t i = 1; i < nodes.size(); ++i) {
        const CQB_VemoPathNode& node = *nodes[i];
        if (!node.IsControl()) {
            into.LineTo(at(node));
            current = &node;
            continue;
        }
        if (i + 2 >= nodes.size()) {
            break;
        }
        const CQB_VemoPathNode& c2 = *nodes[i + 1];
        const CQB_VemoPathNode& end = *nodes[i + 2];
        i += 2;
        if (base && near_each_other(end, c2) && near_each_other(end, node) &&
            near_each_other(end, *current)) {
            continue;
        }
        into.CubicTo(at(end), (at(node) - at(*current)) * 3, (at(end) - at(c2)) * 3);
        current = &end;
    }
    if (sub_path.closed) {
        into.Close();
    }
}

std::unique_ptr<Shape> CQB_VemoObjectLivarot::BuildMergedShape(CQB_VemoObject* source,
                                                               double threshold) {
    auto filled = std::make_unique<Shape>();
    const CQB_VemoPathList* list = source->GetEffectivePathList((read_flags & 2) ? 0xFFFF : 0);
    if (list != nullptr && !list->subPaths.empty()) {
        work_path = std::make_unique<Path>();
        work_path->Reset();
        for (const auto& slot : list->subPaths) {
            if (!skips(*source, *slot)) {
                read_sub_path(*slot, *work_path);
            }
        }
        work_path->ConvertWithBackData(threshold);
        work_path->ConvertEvenly(0.2);
        work_path->Simplify(0.2);
        work_path->FillShape(filled.get());
    }
    auto clean = std::make_unique<Shape>();
    if (clean->ConvertToShape(filled.get(), tarnix::geometry::kFillEvenOdd) !=
        tarnix::geometry::kShapeOk) {
        clean = std::make_unique<Shape>();
    }
    return clean;
}

bool CQB_VemoObjectLivarot::InitFromObject(CQB_VemoObject* source, int flags) {
    read_flags = flags;
    if (source == nullptr) {
        return false;
    }
    use_base_positions = static_cast<std::uint8_t>(flags & 1);
    merged_shape = BuildMergedShape(source, kReadThreshold);
    Path path;
    merged_shape->ConvertToPath(path);
    SetPathsFromEnginePath(path);
    return true;
}

bool CQB_VemoObjectLivarot::SetFromShape(Shape* shape) {
    if (shape == nullptr) {
        return false;
    }
    Path path;
    shape->ConvertToPath(path);
    SetPathsFromEnginePath(path);
    return true;
}

std::unique_ptr<Shape> CQB_VemoObjectLivarot::MakeOffsetShape(double distance, int join) {
    if (!work_path) {
        return nullptr;
    }
    const int kind = (join == 1 || join == 2) ? join : 0;
    const float width = static_cast<float>(distance);
    float threshold = 0.03f;
    std::unique_ptr<Shape> result;
    for (int tries = 0;;) {
        result = std::make_unique<Shape>();
        work_path->ConvertWithBackData(threshold);
        last_offset_threshold = threshold;
        threshold = static_cast<float>(threshold + 0.05);
        Shape filled, clean, grown;
        work_path->FillShape(&filled);
        const bool ok = clean.ConvertToShape(&filled, tarnix::geometry::kFillEvenOdd) ==
                            tarnix::geometry::kShapeOk &&
                        grown.MakeOffset(&clean, width, kind, 160) == tarnix::geometry::kShapeOk &&
                        result->ConvertToShape(&grown, tarnix::geometry::kFillPositive) ==
                            tarnix::geometry::kShapeOk;
        if (ok && !result->edges.empty()) {
            break;
        }
        if (++tries >= kOffsetTries) {
            return std::make_unique<Shape>();
        }
    }
    Path path;
    result->ConvertToPath(path);
    const double step = width < 1.0 ? width : 1.0;
    path.ConvertEvenly(step);
    path.Simplify(step);
    path.ConvertToPolyline(1.0);
    auto out = std::make_unique<Shape>();
    path.FillShape(out.get());
    return out;
}

void CQB_VemoObjectLivarot::SetPathsFromEnginePath(const Path& path) {
    std::unique_ptr<CQB_VemoSubPath> open;
    EnginePoint last;
    auto finish = [&]() {
        if (open) {
            open->CloseIfEndsMeet();
            open->UpdateBounds();
            path_list.AddSubPath(std::move(open));
        }
    };
    for (const auto& command : path.commands()) {
        switch (command->kind()) {
            case tarnix::geometry::kPathMoveTo: {
                finish();
                last = static_cast<const tarnix::geometry::PathDescrMoveTo&>(*command).p;
                open = std::make_unique<CQB_VemoSubPath>();
                open->MoveTo(last.x, last.y);
                break;
            }
            case tarnix::geometry::kPathLineTo: {
                last = static_cast<const tarnix::geometry::PathDescrLineTo&>(*command).p;
                if (open) {
                    open->LineTo(last.x, last.y);
                }
                break;
            }
            case tarnix::geometry::kPathCubicTo: {
                const auto& cubic =
                    static_cast<const tarnix::geometry::PathDescrCubicTo&>(*command);
                const EnginePoint c1 = cubic.FirstControl(last);
                const EnginePoint c2 = cubic.SecondControl();
                if (open) {
                    open->CurveTo(c1.x, c1.y, c2.x, c2.y, cubic.p.x, cubic.p.y);
                }
                last = cubic.p;
                break;
            }
            case tarnix::geometry::kPathClose: {
                if (open) {
                    open->Close();
                    open->UpdateBounds();
                    path_list.AddSubPath(std::move(open));
                }
                break;
            }
            default:
                break;
        }
    }
    finish();
    path_list.UpdateBounds();
    UpdateBoundsFromPaths();
}

bool CQB_VemoObjectLivarot::SmoothFrom(CQB_VemoObject* source, double tolerance) {
    if (tolerance <= 0) {
        tolerance = 0.01;
    }
    const CQB_VemoPathList* list = source->GetEffectivePathList((read_flags & 2) ? 0xFFFF : 0);
    if (list == nullptr) {
        return true;
    }
    for (const auto& slot : list->subPaths) {
        if (skips(*source, *slot)) {
            continue;
        }
        work_path = std::make_unique<Path>();
        read_sub_path(*slot, *work_path);
        work_path->ConvertToPolyline(0.03);
        work_path->ConvertEvenly(tolerance);
        work_path->Simplify(tolerance);
        auto smooth = std::make_unique<CQB_VemoSubPath>();
        EnginePoint last;
        bool started = false;
        for (const auto& command : work_path->commands()) {
            switch (command->kind()) {
                case tarnix::geometry::kPathMoveTo:
                case tarnix::geometry::kPathLineTo: {
                    last = command->kind() == tarnix::geometry::kPathMoveTo
                               ? static_cast<const tarnix::geometry::PathDescrMoveTo&>(*command).p
                               : static_cast<const tarnix::geometry::PathDescrLineTo&>(*command).p;
                    started ? smooth->LineTo(last.x, last.y) : smooth->MoveTo(last.x, last.y);
                    started = true;
                    break;
                }
                case tarnix::geometry::kPathCubicTo: {
                    const auto& cubic =
                        static_cast<const tarnix::geometry::PathDescrCubicTo&>(*command);
                    const EnginePoint c1 = cubic.FirstControl(last);
                    const EnginePoint c2 = cubic.SecondControl();
                    if (point_segment_distance(c1, last, cubic.p) <= 0.01 &&
                        point_segment_distance(c2, last, cubic.p) <= 0.01) {
                        smooth->LineTo(cubic.p.x, cubic.p.y);
                    } else {
                        smooth->CurveTo(c1.x, c1.y, c2.x, c2.y, cubic.p.x, cubic.p.y);
                    }
                    last = cubic.p;
                    break;
                }
                case tarnix::geometry::kPathClose:
                    smooth->Close();
                    break;
                default:
                    break;
            }
        }
        work_path.reset();
        if (!smooth->nodes.empty()) {
            smooth->UpdateBounds();
            path_list.AddSubPath(std::move(smooth));
        }
    }
    path_list.UpdateBounds();
    UpdateBoundsFromPaths();
    return true;
}

namespace {

// The union of two outlines, the second's shape first as the engine combines them.
std::unique_ptr<CQB_VemoObjectLivarot> combine_two(CQB_VemoObject* first, CQB_VemoObject* second,
                                                   double tolerance) {
    CQB_VemoObjectLivarot a, b;
    a.InitFromObject(first, 2);
    b.InitFromObject(second, 2);
    Shape combined;
    if (combined.CombineShapes(b.merged_shape.get(), a.merged_shape.get()) !=
        tarnix::geometry::kShapeOk) {
        return nullptr;
    }
    Path path;
    combined.ConvertToPath(path);
    path.ConvertEvenly(tolerance);
    path.Simplify(tolerance);
    auto result = std::make_unique<CQB_VemoObjectLivarot>();
    result->SetPathsFromEnginePath(path);
    return result;
}

}  // namespace

std::unique_ptr<CQB_VemoObjectLivarot> CombineObjectOutlines(
    const std::vector<CQB_VemoObject*>& objects, double tolerance) {
    if (objects.size() < 2 || objects[0] == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObjectLivarot> result = combine_two(objects[0], objects[1], tolerance);
    for (size_t i = 2; result && i < objects.size(); ++i) {
        result = combine_two(result.get(), objects[i], tolerance);
    }
    if (result) {
        objects[0]->CopyStyleTo(result.get());
    }
    return result;
}
