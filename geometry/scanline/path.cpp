// Commands of an engine path and the building operations that append them.
#include "geometry/scanline/path.h"

#include <ostream>

namespace tarnix::geometry {

PathDescr::~PathDescr() = default;

void PathDescr::Transform(const EngineMatrix&) {}

void PathDescr::Dump(std::ostream&) const {}

template <PathDescrKind Kind, char Letter>
std::unique_ptr<PathDescr> PathDescrPointTo<Kind, Letter>::Clone() const {
    return std::make_unique<PathDescrPointTo>(p);
}

template <PathDescrKind Kind, char Letter>
void PathDescrPointTo<Kind, Letter>::Transform(const EngineMatrix& m) {
    p = m.map_point(p);
}

template <PathDescrKind Kind, char Letter>
void PathDescrPointTo<Kind, Letter>::Dump(std::ostream& out) const {
    out << "  " << Letter << " " << p.x << " " << p.y;
}

template class PathDescrPointTo<kPathMoveTo, 'm'>;
template class PathDescrPointTo<kPathLineTo, 'l'>;

std::unique_ptr<PathDescr> PathDescrCubicTo::Clone() const {
    return std::make_unique<PathDescrCubicTo>(p, start, end);
}

// Tangents are vectors: they take the linear part only.
void PathDescrCubicTo::Transform(const EngineMatrix& m) {
    p = m.map_point(p);
    start = m.map_vector(start);
    end = m.map_vector(end);
}

void PathDescrCubicTo::Dump(std::ostream& out) const {
    out << "  c " << p.x << " " << p.y << " " << start.x << " " << start.y << " " << end.x << " "
        << end.y << " ";
}

std::unique_ptr<PathDescr> PathDescrClose::Clone() const {
    return std::make_unique<PathDescrClose>();
}

Path::Path() = default;

Path::~Path() = default;

Path::Path(Path&&) noexcept = default;

Path& Path::operator=(Path&&) noexcept = default;

void Path::Reset() {
    descr_cmd_.clear();
    descr_flags_ = 0;
}

int Path::append(std::unique_ptr<PathDescr> descr) {
    descr_cmd_.push_back(std::move(descr));
    return static_cast<int>(descr_cmd_.size()) - 1;
}

int Path::MoveTo(EnginePoint p) {
    end_open_sub_path();
    int index = append(std::make_unique<PathDescrMoveTo>(p));
    descr_flags_ |= kSubPathOpen;
    return index;
}

int Path::LineTo(EnginePoint p) {
    if ((descr_flags_ & kSubPathOpen) == 0) {
        return MoveTo(p);
    }
    return append(std::make_unique<PathDescrLineTo>(p));
}

int Path::CubicTo(EnginePoint p, EnginePoint startTangent, EnginePoint endTangent) {
    if ((descr_flags_ & kSubPathOpen) == 0) {
        return MoveTo(p);
    }
    return append(std::make_unique<PathDescrCubicTo>(p, startTangent, endTangent));
}

int Path::Close() {
    if ((descr_flags_ & kSubPathOpen) == 0) {
        return -1;
    }
    int index = append(std::make_unique<PathDescrClose>());
    end_open_sub_path();
    return index;
}

int Path::AddPoint(EnginePoint p, bool isMove) {
    if (back_) {
        return AddPoint(p, -1, 0.0, isMove);
    }
    if (!isMove && !pts_.empty() && pts_.back().x == p.x && pts_.back().y == p.y) {
        return -1;
    }
    pts_.push_back({isMove ? 1 : 0, p.x, p.y, -1, 0.0});
    return static_cast<int>(pts_.size()) - 1;
}

int Path::AddPoint(EnginePoint p, int piece, double t, bool isMove) {
    if (!back_) {
        return AddPoint(p, isMove);
    }
    if (!isMove && !pts_.empty() && pts_.back().x == p.x && pts_.back().y == p.y) {
        return -1;
    }
    pts_.push_back({isMove ? 1 : 0, p.x, p.y, piece, t});
    return static_cast<int>(pts_.size()) - 1;
}

}  // namespace tarnix::geometry
