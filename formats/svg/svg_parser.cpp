// CQB_SvgParser: the parse operations and the walk that turns the element tree into callbacks.
#include "formats/svg/svg_parser.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/draw/image.h"
#include "formats/svg/svg_image.h"
#include "formats/svg/svg_reading.h"
#include "formats/svg/svg_style.h"

namespace qbsvgparser {

namespace {

// An open file descriptor closed on every way out.
class FileHandle {
public:
    explicit FileHandle(const CQB_FilePath& path)
        : fd_(path.IsEmpty() ? -1 : ::open(path.GetPathUtf8().c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::unique_ptr<SvgDocument> new_document(bool with_second_pass, const SvgLimits& limits,
                                          const std::string& language = "en") {
    auto doc = std::make_unique<SvgDocument>();
    doc->limits = limits;
    doc->language = language;
    if (with_second_pass) {
        doc->secondPass = std::make_unique<SvgDocument>();
        doc->secondPass->limits = limits;
        doc->secondPass->language = language;
    }
    return doc;
}

}  // namespace

CQB_SvgParser::CQB_SvgParser() = default;
CQB_SvgParser::~CQB_SvgParser() = default;

void CQB_SvgParser::start_walk() {
    limit_report_.clear();
    for (const std::string& m : document->cuts) {
        report(m);
    }
    use_depth_ = 0;
    render_depth_ = 0;
    expanding_ = 0;
    expanded_ = 0;
    active_references_.clear();
    insideUse = false;
    renderPatterns = true;
    if (document->root) {
        RenderElement(document->root.get());
    }
}

bool CQB_SvgParser::ParseFile(const CQB_FilePath& path) {
    sourcePath = path;
    FileHandle file(path);
    if (file.fd() < 0) {
        return false;
    }
    document.reset();
    document = new_document(true, limits, language);
    read_status_ = read_svg_file(*document, file.fd());
    document->sourceFd = -1;
    start_walk();
    return true;
}

bool CQB_SvgParser::ParseMemory(const void* data, std::int32_t length) {
    sourcePath = CQB_FilePath();
    document.reset();
    document = new_document(true, limits, language);
    read_status_ = read_svg_memory(*document, static_cast<const std::uint8_t*>(data), length);
    document->sourceData = nullptr;
    document->sourceLength = 0;
    start_walk();
    return true;
}

bool CQB_SvgParser::ReadFileOnly(const CQB_FilePath& path) {
    FileHandle file(path);
    if (file.fd() < 0) {
        return false;
    }
    auto doc = new_document(false, SvgLimits{});
    read_svg_file(*doc, file.fd());
    return true;
}

SvgElement* CQB_SvgParser::FindElement(const char* id) const {
    if (!document || id == nullptr) {
        return nullptr;
    }
    return document->ids.find(id);
}

int CQB_SvgParser::RenderElement(SvgElement* element) {
    return element != nullptr ? render(element, nullptr) : SvgInvalidValue;
}

std::string CQB_SvgParser::expansion_message() const {
    return "Use elements, clip paths and masks copy more than " +
           std::to_string(limits.maxUseExpansion) +
           " elements; the rest render as missing targets.";
}

void CQB_SvgParser::report(const std::string& message) {
    for (const std::string& m : limit_report_) {
        if (m == message) {
            return;
        }
    }
    limit_report_.push_back(message);
}

// The children of a clipPath or mask, rendered where an element refers to it. A reference back
// into a content already being rendered renders nothing.
void CQB_SvgParser::emit_reference_content(const SvgElement* target, bool clip) {
    const SvgRenderCallbacks& cb = callbacks;
    if (clip && cb.BeginClipPath)
        cb.BeginClipPath(cb.userData, target->id_text());
    if (!clip && cb.BeginMaskContent)
        cb.BeginMaskContent(cb.userData, target->id_text());
    bool active = false;
    for (const SvgElement* a : active_references_) {
        active = active || a == target;
    }
    if (active) {
        report("A clip path or mask refers to itself; the inner reference renders nothing.");
    } else {
        active_references_.push_back(target);
        ++expanding_;
        for (const auto& child : target->children) {
            render(child.get(), nullptr);
        }
        --expanding_;
        active_references_.pop_back();
    }
    if (clip && cb.EndClipPath)
        cb.EndClipPath(cb.userData);
    if (!clip && cb.EndMaskContent)
        cb.EndMaskContent(cb.userData);
}

int CQB_SvgParser::render(SvgElement* e, const SvgElement* use_owner) {
    // Class rules of a plain sheet come last, and before the display test, so that a rule
    // "display:none" hides the element.
    if (!e->walkRulesApplied) {
        e->walkRulesApplied = true;
        apply_walk_class_rules(e->style, e->className.get());
    }
    resolve_paint_references(e->style);
    if (!e->style.has(SvgStyleDisplay)) {
        return SvgInvalidValue;
    }
    if (render_depth_ >= limits.maxRenderDepth) {
        report("The SVG document nests deeper than " + std::to_string(limits.maxRenderDepth) +
               " levels when rendered; the deeper elements are left out.");
        return SvgSuccess;
    }
    if (expanding_ > 0 && ++expanded_ > limits.maxUseExpansion) {
        report(expansion_message());
        return SvgSuccess;
    }
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(render_depth_);

    const SvgRenderCallbacks& cb = callbacks;
    void* u = cb.userData;
    const SvgStyle& style = e->style;
    SvgMatrix m = e->transform;
    int kind = e->kind;
    const SvgLength* width = &e->width;
    const SvgLength* height = &e->height;
    // A symbol that a use renders takes the use's size, and with a view box renders as a group.
    if (use_owner != nullptr && kind == SvgKindSymbol) {
        width = &use_owner->width;
        height = &use_owner->height;
        if (e->viewBox.present()) {
            kind = SvgKindGroup;
        }
    }
    const bool clip = style.has(SvgStyleClipPath) && style.clipPath != nullptr;
    const bool mask = style.has(SvgStyleMask) && style.mask != nullptr;
    const bool group = kind == SvgKindSvg || kind == SvgKindGroup;
    const bool plain =
        !group && kind != SvgKindUse && kind != SvgKindDefs && kind != SvgKindPattern;
    bool transform_done = false;

    if (kind == SvgKindClipPath || kind == SvgKindMask || kind == SvgKindPattern) {
        return SvgSuccess;
    }
    // Opening. With both a mask and a clip path the clip brackets sit inside the mask's.
    if ((group || plain) && (clip || mask)) {
        if (cb.Transform)
            cb.Transform(u, m.a, m.b, m.c, m.d, m.e, m.f);
        transform_done = true;
    }
    if (group || kind == SvgKindUse || plain) {
        if (mask && cb.BeginMask)
            cb.BeginMask(u, e->id_text());
        if (clip && cb.BeginClip)
            cb.BeginClip(u, e->id_text());
    }
    // A nested svg clips its content to its viewport, a rectangle of the enclosing user space.
    const bool viewport_clip = kind == SvgKindSvg && e->parent != nullptr;
    if (viewport_clip && cb.BeginClip)
        cb.BeginClip(u, e->id_text());
    if (group) {
        const char* name = e->dataName ? e->dataName->c_str() : e->id_text();
        if (cb.BeginGroup)
            cb.BeginGroup(u, style.opacity, name, &style);
        if (viewport_clip) {
            emit_viewport_clip(*e, *width, *height);
        }
    } else if (kind == SvgKindUse) {
        if (cb.BeginGroup)
            cb.BeginGroup(u, style.opacity, e->id_text(), &style);
    } else if (plain && !clip && !mask) {
        if (cb.BeginElement)
            cb.BeginElement(u, e->id_text(), &style);
    }
    if (kind == SvgKindSvg && cb.SetViewportDimension) {
        cb.SetViewportDimension(u, width, height);
    }
    bool view_box = false;
    if (group && e->viewBox.present()) {
        if (cb.ApplyViewBox)
            cb.ApplyViewBox(u, &e->viewBox, &e->x, &e->y, width, height);
        view_box = true;
    }
    if (kind == SvgKindUse) {
        m = multiply(m, SvgMatrix{1, 0, 0, 1, e->x.value, e->y.value});
    }
    if (!view_box && kind != SvgKindDefs && !transform_done && cb.Transform) {
        cb.Transform(u, m.a, m.b, m.c, m.d, m.e, m.f);
    }
    emit_style_setters(style, cb);
    if (clip) {
        emit_reference_content(style.clipPath, true);
    }
    if (mask) {
        emit_reference_content(style.mask, false);
    }
    if (plain && (clip || mask) && cb.BeginElement) {
        cb.BeginElement(u, e->id_text(), &style);
    }

    const int result = render_content(e, kind, use_owner);

    if (group || kind == SvgKindUse) {
        if (cb.EndGroup)
            cb.EndGroup(u, style.opacity);
    } else if (plain) {
        if (cb.EndElement)
            cb.EndElement(u);
    }
    if (viewport_clip && cb.EndClip)
        cb.EndClip(u);
    if (group || kind == SvgKindUse || plain) {
        if (clip && cb.EndClip)
            cb.EndClip(u);
        if (mask && cb.EndMask)
            cb.EndMask(u);
    }
    return result;
}

void CQB_SvgParser::emit_viewport_clip(const SvgElement& svg, const SvgLength& width,
                                       const SvgLength& height) {
    const SvgRenderCallbacks& cb = callbacks;
    void* u = cb.userData;
    const SvgLength zero_x{0, SvgUnitPx, 0}, zero_y{0, SvgUnitPx, 1};
    if (cb.BeginClipPath)
        cb.BeginClipPath(u, svg.id_text());
    if (cb.BeginElement)
        cb.BeginElement(u, nullptr, nullptr);
    if (cb.Transform)
        cb.Transform(u, 1, 0, 0, 1, 0, 0);
    if (cb.RenderRect)
        cb.RenderRect(u, &svg.x, &svg.y, &width, &height, &zero_x, &zero_y);
    if (cb.EndElement)
        cb.EndElement(u);
    if (cb.EndClipPath)
        cb.EndClipPath(u);
}

int CQB_SvgParser::render_content(SvgElement* e, int kind, const SvgElement*) {
    const SvgRenderCallbacks& cb = callbacks;
    void* u = cb.userData;
    if ((kind == SvgKindDefs || kind >= SvgKindSymbol) && !e->style.has(SvgStyleVisible)) {
        return SvgInvalidValue;
    }
    const auto render_children = [this, e] {
        int first = SvgSuccess;
        for (const auto& child : e->children) {
            const int r = render(child.get(), nullptr);
            if (first == SvgSuccess) {
                first = r;
            }
        }
        return first;
    };
    const SvgLength* s = e->shape;
    switch (kind) {
        case SvgKindSvg:
        case SvgKindGroup:
            return render_children();
        case SvgKindUse: {
            const SvgElement* target = e->useTarget;
            if (target == nullptr) {
                return SvgSuccess;
            }
            if (use_depth_ >= limits.maxUseDepth) {
                report("Use elements nest deeper than " + std::to_string(limits.maxUseDepth) +
                       " levels; the deeper ones render as missing targets.");
                return SvgSuccess;
            }
            if (expanded_ >= limits.maxUseExpansion) {
                report(expansion_message());
                return SvgSuccess;
            }
            // A nested use restores the outer one's state, so a symbol after it still renders.
            const bool outer = insideUse;
            insideUse = true;
            ++use_depth_;
            ++expanding_;
            render(const_cast<SvgElement*>(target), e);
            --expanding_;
            --use_depth_;
            insideUse = outer;
            return SvgSuccess;
        }
        case SvgKindSymbol:
            return insideUse ? render_children() : SvgSuccess;
        case SvgKindPath: {
            const SvgPathData& pd = *e->path;
            const double* n = pd.numbers.data();
            for (const std::uint8_t op : pd.ops) {
                switch (op) {
                    case SvgOpMove:
                        if (cb.MoveTo)
                            cb.MoveTo(u, n[0], n[1]);
                        break;
                    case SvgOpLine:
                        if (cb.LineTo)
                            cb.LineTo(u, n[0], n[1]);
                        break;
                    case SvgOpCubic:
                        if (cb.CurveTo)
                            cb.CurveTo(u, n[0], n[1], n[2], n[3], n[4], n[5]);
                        break;
                    case SvgOpQuadratic:
                        if (cb.QuadraticCurveTo)
                            cb.QuadraticCurveTo(u, n[0], n[1], n[2], n[3]);
                        break;
                    case SvgOpArc:
                        if (cb.ArcTo) {
                            cb.ArcTo(u, n[0], n[1], n[2], static_cast<std::int32_t>(n[3]),
                                     static_cast<std::int32_t>(n[4]), n[5], n[6]);
                        }
                        break;
                    default:
                        if (cb.ClosePath)
                            cb.ClosePath(u);
                        break;
                }
                n += path_op_arity(op);
            }
            if (cb.RenderPath)
                cb.RenderPath(u);
            return SvgSuccess;
        }
        case SvgKindCircle:
            if (s[2].value != 0 && cb.RenderEllipse)
                cb.RenderEllipse(u, &s[0], &s[1], &s[2], &s[2]);
            return SvgSuccess;
        case SvgKindEllipse:
            if (s[2].value != 0 && s[3].value != 0 && cb.RenderEllipse) {
                cb.RenderEllipse(u, &s[0], &s[1], &s[2], &s[3]);
            }
            return SvgSuccess;
        case SvgKindLine:
            if (cb.RenderLine)
                cb.RenderLine(u, &s[0], &s[1], &s[2], &s[3]);
            return SvgSuccess;
        case SvgKindRect:
            if (cb.RenderRect)
                cb.RenderRect(u, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
            return SvgSuccess;
        case SvgKindDefs:
            return SvgSuccess;
        case SvgKindText:
            // Chunks emit their style and their text at the text's position or their own; they
            // open no element and do not advance the position.
            for (const auto& child : e->children) {
                const SvgStyle& cs = child->style;
                emit_style_setters(cs, cb);
                if (cs.has(SvgStyleClipPath) && cs.clipPath != nullptr) {
                    emit_reference_content(cs.clipPath, true);
                }
                if (cs.has(SvgStyleMask) && cs.mask != nullptr) {
                    emit_reference_content(cs.mask, false);
                }
                if (child->text && cb.RenderText) {
                    const SvgLength* x = (child->positionFlags & 1) != 0 ? &child->x : &e->x;
                    const SvgLength* y = (child->positionFlags & 2) != 0 ? &child->y : &e->y;
                    cb.RenderText(u, x, y, child->text->c_str());
                }
            }
            return SvgSuccess;
        case SvgKindImage:
            return render_image(e);
        default:
            return SvgNotRendered;
    }
}

const SvgElement* CQB_SvgParser::PatternContent(const SvgElement* pattern) const {
    // The first pattern along the href chain that has children; a loop or a chain longer than
    // the bound ends the search.
    std::vector<const SvgElement*> seen;
    const SvgElement* p = pattern;
    while (p != nullptr && p->kind == SvgKindPattern && p->pattern) {
        if (!p->children.empty()) {
            return p;
        }
        if (std::find(seen.begin(), seen.end(), p) != seen.end() ||
            seen.size() >= kMaxPatternLinks || p->pattern->href.size() < 2 || !document) {
            return nullptr;
        }
        seen.push_back(p);
        p = document->ids.find(std::string_view(p->pattern->href).substr(1));
    }
    return nullptr;
}

SvgPattern CQB_SvgParser::PatternAttributes(const SvgElement* pattern) const {
    SvgPattern merged = *pattern->pattern;
    std::vector<const SvgElement*> seen{pattern};
    const SvgElement* p = pattern;
    while (document != nullptr && seen.size() <= kMaxPatternLinks &&
           p->pattern->href.size() >= 2) {
        p = document->ids.find(std::string_view(p->pattern->href).substr(1));
        if (p == nullptr || p->kind != SvgKindPattern || !p->pattern ||
            std::find(seen.begin(), seen.end(), p) != seen.end()) {
            break;
        }
        seen.push_back(p);
        const SvgPattern& from = *p->pattern;
        const std::uint32_t take = from.given & ~merged.given;
        if (take & SvgPattern::kGivenUnits) merged.units = from.units;
        if (take & SvgPattern::kGivenContentUnits) merged.contentUnits = from.contentUnits;
        if (take & SvgPattern::kGivenX) merged.x = from.x;
        if (take & SvgPattern::kGivenY) merged.y = from.y;
        if (take & SvgPattern::kGivenWidth) merged.width = from.width;
        if (take & SvgPattern::kGivenHeight) merged.height = from.height;
        if (take & SvgPattern::kGivenTransform) merged.transform = from.transform;
        if (take & SvgPattern::kGivenViewBox) merged.viewBox = from.viewBox;
        merged.given |= take;
    }
    return merged;
}

int CQB_SvgParser::RenderPatternContent(const SvgElement* content) {
    if (content == nullptr || content->kind != SvgKindPattern) {
        return SvgInvalidValue;
    }
    if (expanded_ >= limits.maxUseExpansion) {
        report(expansion_message());
        return SvgSuccess;
    }
    ++expanding_;
    for (const auto& child : content->children) {
        render(child.get(), nullptr);
    }
    --expanding_;
    return SvgSuccess;
}

int CQB_SvgParser::render_image(SvgElement* e) {
    if (!e->href || e->href->empty()) {
        return SvgSuccess;
    }
    if (!e->pictureTried) {
        e->pictureTried = true;
        SvgImageAccess access;
        if (!sourcePath.IsEmpty()) {
            sourcePath.GetParentFolder(access.folder);
        }
        access.allowOutside = allowOutsideLinks;
        auto picture = std::make_shared<CQB_Image>();
        const SvgImageStatus status = LoadSvgImage(*e->href, access, *picture);
        if (status == SvgImageStatus::kLoaded) {
            e->picture = std::move(picture);
        } else {
            report(SvgImageReport(*e->href, status));
        }
    }
    if (!e->picture) {
        return SvgFileNotFound;
    }
    const CQB_Image& p = *e->picture;
    SvgLength w = e->shape[2], h = e->shape[3];
    // Without a size the picture is placed at its pixel size.
    if (w.value == 0 || h.value == 0) {
        w.value = p.width;
        h.value = p.height;
    }
    if (w.value != 0 && h.value != 0 && callbacks.RenderImage) {
        callbacks.RenderImage(callbacks.userData, p.pixels.get(), p.width, p.height, &e->shape[0],
                              &e->shape[1], &w, &h);
    }
    return SvgSuccess;
}

}  // namespace qbsvgparser
