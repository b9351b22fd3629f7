// The element texts of the SVG writer and the path command append rule.
#include "core/svg/svg_elements.h"

#include <cstdio>

#include "core/draw/image.h"
#include "core/streams/base64.h"

namespace svgtk {
namespace {

void write_hex_colour(CQB_SvgDocument& document, const char* name,
                      const CQB_SvgStyle::Rgb& colour) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%s:#%02X%02X%02X;", name, colour.red,
                                colour.green, colour.blue);
    document.WriteRaw(std::string_view(buf, static_cast<std::size_t>(n)));
}

// `name="url(#ID)"` for a clip path or mask; nothing for an element without an id.
bool write_reference(CQB_SvgDocument& document, const char* name, const CQB_SvgObj* target) {
    const CQB_WString* id = target != nullptr ? target->ReferenceId() : nullptr;
    if (id == nullptr) {
        return false;
    }
    document.WriteRaw(name);
    document.WriteRaw("=\"url(#");
    document.WriteEscaped(*id);
    document.WriteRaw(")\"");
    return true;
}

void write_children(CQB_SvgDocument& document,
                    const std::vector<std::unique_ptr<CQB_SvgObj>>& children) {
    for (const auto& child : children) {
        if (child) {
            child->Write(document);
        }
    }
}

// ` id="ID"` with the id made unique, and the wanted name when that changed it.
void write_id(CQB_SvgDocument& document, const CQB_WString& wanted) {
    if (wanted.IsEmpty()) {
        return;
    }
    CQB_WString id;
    const bool changed = document.MakeUniqueId(wanted, id);
    document.WriteRaw(" id=\"");
    document.WriteEscaped(id);
    document.WriteRaw("\"");
    if (changed) {
        document.WriteRaw(" data-name=\"");
        document.WriteEscaped(wanted);
        document.WriteRaw("\"");
    }
}

void write_point(CQB_SvgDocument& document, double x, double y) {
    document.WriteNumber(x);
    document.WriteRaw(" ");
    document.WriteNumber(y);
    document.WriteRaw(" ");
}

}  // namespace

std::atomic<std::int32_t> CQB_SvgClipPath::counter_{1};
std::atomic<std::int32_t> CQB_SvgMask::counter_{1};

void CQB_SvgStyle::Write(CQB_SvgDocument& document) {
    document.WriteRaw("style=\"fill-rule:evenodd;");
    if (flags & kFill) {
        write_hex_colour(document, "fill", fillColor);
    } else if ((flags & kGradientFill) && gradient != nullptr) {
        document.WriteRaw("fill:url(#grad");
        document.WriteInteger(gradient->number);
        document.WriteRaw(");");
    } else {
        document.WriteRaw("fill:none;");
    }
    if (flags & kFillOpacity) {
        document.WriteRaw("fill-opacity:");
        document.WriteNumber(fillOpacity);
        document.WriteRaw(";");
    }
    if (flags & kStroke) {
        write_hex_colour(document, "stroke", strokeColor);
    } else {
        document.WriteRaw("stroke:none;");
    }
    if (flags & kStrokeOpacity) {
        document.WriteRaw("stroke-opacity:");
        document.WriteNumber(strokeOpacity);
        document.WriteRaw(";");
    }
    if (flags & kStrokeWidth) {
        document.WriteRaw("stroke-width:");
        document.WriteNumber(strokeWidth);
        document.WriteRaw(";");
    }
    if (flags & kFontSize) {
        document.WriteRaw("font-size:");
        document.WriteInteger(fontSize);
        document.WriteRaw(";");
    }
    if (flags & kFontFamily) {
        document.WriteRaw("font-family:");
        document.WriteEscaped(fontFamily);
        document.WriteRaw(";");
    }
    if (flags & kDashArray) {
        document.WriteRaw("stroke-dasharray:");
        for (std::size_t i = 0; i < dashArray.size(); ++i) {
            if (i != 0) {
                document.WriteRaw(",");
            }
            document.WriteNumber(dashArray[i]);
        }
        document.WriteRaw(";");
    }
    document.WriteRaw("\" ");
}

void CQB_SvgTransform::Write(CQB_SvgDocument& document) {
    document.WriteRaw("transform=\"matrix(");
    const double values[6] = {matrix[0][0], matrix[0][1], matrix[1][0],
                              matrix[1][1], matrix[2][0], matrix[2][1]};
    for (int i = 0; i < 6; ++i) {
        if (i != 0) {
            document.WriteRaw(",");
        }
        document.WriteNumber(values[i]);
    }
    document.WriteRaw(")\"");
}

void CQB_SvgGradient::AddStop(double offset, std::int32_t color, double opacity) {
    auto stop = std::make_unique<Stop>();
    stop->offset = offset;
    stop->color = color;
    stop->opacity = opacity;
    stops.push_back(std::move(stop));
}

void CQB_SvgGradient::Write(CQB_SvgDocument& document) {
    auto attribute = [&document](const char* name, double value) {
        document.WriteRaw("\" ");
        document.WriteRaw(name);
        document.WriteRaw("=\"");
        document.WriteNumber(value);
    };
    if (kind == kLinear) {
        document.WriteRaw("<linearGradient id=\"grad");
        document.WriteInteger(number);
        document.WriteRaw("\" gradientUnits=\"userSpaceOnUse");
        attribute("x1", x1);
        attribute("y1", y1);
        attribute("x2", x2);
        attribute("y2", y2);
    } else if (kind == kRadial) {
        document.WriteRaw("<radialGradient id=\"grad");
        document.WriteInteger(number);
        document.WriteRaw("\" gradientUnits=\"userSpaceOnUse");
        attribute("cx", cx);
        attribute("cy", cy);
        attribute("r", r);
    } else {
        return;
    }
    document.WriteRaw("\">");
    for (const auto& stop : stops) {
        if (!stop) {
            continue;
        }
        const auto colour = static_cast<std::uint32_t>(stop->color);
        document.WriteRaw("<stop offset=\"");
        document.WriteNumber(stop->offset);
        char buf[48];
        const int n = std::snprintf(buf, sizeof buf, "\" style=\"stop-color:rgb(%u,%u,%u)",
                                    colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        document.WriteRaw(std::string_view(buf, static_cast<std::size_t>(n)));
        document.WriteRaw(";stop-opacity:");
        document.WriteNumber(stop->opacity);
        document.WriteRaw("\" />");
    }
    document.WriteRaw(kind == kLinear ? "</linearGradient>" : "</radialGradient>");
}

CQB_SvgReferencedContainer::CQB_SvgReferencedContainer(const char* tag, const wchar_t* id_format,
                                                       std::atomic<std::int32_t>& counter)
    : tag_(tag) {
    id.Format(id_format, counter.fetch_add(1));
}

void CQB_SvgReferencedContainer::AddChild(std::unique_ptr<CQB_SvgObj> child) {
    children.push_back(std::move(child));
}

void CQB_SvgReferencedContainer::Write(CQB_SvgDocument& document) {
    document.ReserveId(id);
    document.WriteRaw("<");
    document.WriteRaw(tag_);
    document.WriteRaw(" id=\"");
    document.WriteEscaped(id);
    document.WriteRaw("\">\n");
    write_children(document, children);
    document.WriteRaw("</");
    document.WriteRaw(tag_);
    document.WriteRaw(">\n");
}

CQB_SvgClipPath::CQB_SvgClipPath() : CQB_SvgReferencedContainer("clipPath", L"CLIP%d", counter_) {}

CQB_SvgMask::CQB_SvgMask() : CQB_SvgReferencedContainer("mask", L"MASK%d", counter_) {}

bool CQB_SvgImage::SetImage(const CQB_Image& image) {
    pngData.reset();
    pngSize = 0;
    width = image.width;
    height = image.height;
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> data = EncodeImageToPng(image, length);
    if (!data || length == 0) {
        return false;
    }
    pngData = std::move(data);
    pngSize = length;
    return true;
}

void CQB_SvgImage::Write(CQB_SvgDocument& document) {
    document.WriteRaw("<image ");
    const bool clipped = write_reference(document, "clip-path", clipPath);
    if (mask != nullptr && mask->ReferenceId() != nullptr) {
        if (clipped) {
            document.WriteRaw(" ");
        }
        write_reference(document, "mask", mask);
    }
    document.WriteRaw(" x=\"");
    document.WriteNumber(x);
    document.WriteRaw("\" y=\"");
    document.WriteNumber(y);
    document.WriteRaw("\" width=\"");
    document.WriteNumber(width);
    document.WriteRaw("\" height=\"");
    document.WriteNumber(height);
    document.WriteRaw("\" preserveAspectRatio=\"none\" ");
    if (transform) {
        transform->Write(document);
    }
    CQB_Base64Buffer base64;
    if (pngData && pngSize != 0 && base64.Encode(pngData.get(), pngSize)) {
        document.WriteRaw(" xlink:href=\"data:image/png;base64,");
        document.WriteRaw(std::string_view(reinterpret_cast<const char*>(base64.Data()),
                                           base64.Size()));
        document.WriteRaw("\"");
    } else {
        document.WriteRaw(" xlink:href=\"");
        document.WriteEscaped(href);
        document.WriteRaw("\"");
    }
    document.WriteRaw("/>\n");
}

void CQB_SvgPathCommandToPoint::Write(CQB_SvgDocument& document) {
    document.WriteRaw(absolute ? absolute_letter_ : relative_letter_);
    write_point(document, x, y);
}

void CQB_SvgPathCommandClosePath::Write(CQB_SvgDocument& document) {
    document.WriteRaw("z");
}

void CQB_SvgPathCommandCubicCurve::Write(CQB_SvgDocument& document) {
    document.WriteRaw(absolute ? "C " : "c ");
    write_point(document, x1, y1);
    write_point(document, x2, y2);
    write_point(document, x, y);
}

void AppendSvgPathCommand(CQB_SvgPathCommandList& commands,
                          std::unique_ptr<CQB_SvgPathCommand> command) {
    if (!command) {
        return;
    }
    const CQB_SvgPathCommand* last = commands.empty() ? nullptr : commands.back().get();
    switch (command->Kind()) {
        case CQB_SvgPathCommand::kMoveTo:
            if (last != nullptr && last->Kind() == CQB_SvgPathCommand::kMoveTo) {
                commands.pop_back();
            }
            break;
        case CQB_SvgPathCommand::kLineTo:
            if (last != nullptr && last->Kind() == CQB_SvgPathCommand::kMoveTo) {
                const auto* move = static_cast<const CQB_SvgPathCommandMoveTo*>(last);
                const auto* line = static_cast<const CQB_SvgPathCommandLineTo*>(command.get());
                if (move->x == line->x && move->y == line->y) {
                    return;
                }
            }
            break;
        case CQB_SvgPathCommand::kClosePath:
            if (last != nullptr && last->Kind() == CQB_SvgPathCommand::kMoveTo) {
                commands.pop_back();
            }
            if (!commands.empty() &&
                commands.back()->Kind() == CQB_SvgPathCommand::kClosePath) {
                return;
            }
            break;
        default:
            break;
    }
    commands.push_back(std::move(command));
}

void CQB_SvgPath::AddCommand(std::unique_ptr<CQB_SvgPathCommand> command) {
    AppendSvgPathCommand(commands, std::move(command));
}

void CQB_SvgPath::Write(CQB_SvgDocument& document) {
    document.WriteRaw("<path");
    if (!id.IsEmpty()) {
        write_id(document, id);
    }
    document.WriteRaw(" ");
    if (write_reference(document, "clip-path", clipPath)) {
        document.WriteRaw(" ");
    }
    if (write_reference(document, "mask", mask)) {
        document.WriteRaw(" ");
    }
    if (style) {
        style->Write(document);
    }
    document.WriteRaw("d=\"");
    for (const auto& command : commands) {
        if (command) {
            command->Write(document);
        }
    }
    document.WriteRaw("\"/>\n");
}

void CQB_SvgGroup::AddChild(std::unique_ptr<CQB_SvgObj> child) {
    children.push_back(std::move(child));
}

void CQB_SvgGroup::Write(CQB_SvgDocument& document) {
    document.WriteRaw("<g");
    write_id(document, id);
    if (clipPath != nullptr && clipPath->ReferenceId() != nullptr) {
        document.WriteRaw(" ");
        write_reference(document, "clip-path", clipPath);
    }
    if (mask != nullptr && mask->ReferenceId() != nullptr) {
        document.WriteRaw(" ");
        write_reference(document, "mask", mask);
    }
    document.WriteRaw(">\n");
    write_children(document, children);
    document.WriteRaw("</g>\n");
}

void CQB_SvgDefs::AddChild(std::unique_ptr<CQB_SvgObj> child) {
    children.push_back(std::move(child));
}

void CQB_SvgDefs::Write(CQB_SvgDocument& document) {
    document.WriteRaw("<defs>\n");
    write_children(document, children);
    document.WriteRaw("</defs>\n");
}

}  // namespace svgtk
