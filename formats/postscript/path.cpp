// Path records: building, clearing and copying sub-paths.
#include "formats/postscript/path.h"

namespace {
constexpr std::size_t kSubPathStartPoints = 8;
}  // namespace

void CQB_PostscriptVM_SubPath::AddPoint(double x, double y) {
    Points.push_back(CQB_PostscriptVM_PathPoint{x, y, 0});
}

void CQB_PostscriptVM_SubPath::AddCurve(double x1, double y1, double x2, double y2, double x3,
                                        double y3) {
    Points.push_back(CQB_PostscriptVM_PathPoint{x1, y1, 1});
    Points.push_back(CQB_PostscriptVM_PathPoint{x2, y2, 1});
    AddPoint(x3, y3);
}

std::unique_ptr<CQB_PostscriptVM_SubPath> CQB_PostscriptVM_SubPath::Clone() const {
    auto copy = std::make_unique<CQB_PostscriptVM_SubPath>();
    copy->Points = Points;
    copy->Closed = Closed;
    return copy;
}

CQB_PostscriptVM_Path::~CQB_PostscriptVM_Path() = default;

std::uint32_t CQB_PostscriptVM_Path::Clear(std::uint32_t serial) {
    if (spare_ == nullptr && !SubPaths.empty() && SubPaths.front() != nullptr &&
        SubPaths.front()->Points.capacity() <= kSpareMostPoints) {
        spare_ = std::move(SubPaths.front());
        spare_->Points.clear();
        spare_->Closed = 0;
    }
    SubPaths.clear();
    current_ = nullptr;
    Serial = serial;
    return Serial + 1;
}

CQB_PostscriptVM_SubPath* CQB_PostscriptVM_Path::MoveTo(double x, double y) {
    SubPaths.push_back(spare_ != nullptr ? std::move(spare_)
                                         : std::make_unique<CQB_PostscriptVM_SubPath>());
    current_ = SubPaths.back().get();
    // Room for a segment or two, so that short sub-paths grow their list at most once.
    current_->Points.reserve(kSubPathStartPoints);
    current_->AddPoint(x, y);
    return current_;
}

void CQB_PostscriptVM_Path::CopyTo(CQB_PostscriptVM_Path& target) const {
    if (&target == this) {
        return;
    }
    target.Clear(Serial);
    target.SubPaths.reserve(SubPaths.size());
    for (const auto& sub_path : SubPaths) {
        target.SubPaths.push_back(sub_path->Clone());
    }
    if (current_ != nullptr && !target.SubPaths.empty()) {
        target.current_ = target.SubPaths.back().get();
    }
}
