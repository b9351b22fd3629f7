// Strip-packing instance reader: numbers separated by white space, read token by token with the
// line of each token kept for the error text.
#include "operations/nesting/nest_instance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/object_services.h"

namespace tarnix::operations {

namespace {

class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // The next token; false at the end of the text.
    bool next(std::string* token) {
        while (pos_ < text_.size() && is_space(text_[pos_])) {
            if (text_[pos_] == '\n') {
                ++line_;
            }
            ++pos_;
        }
        if (pos_ >= text_.size()) {
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_space(text_[pos_])) {
            ++pos_;
        }
        *token = std::string(text_.substr(start, pos_ - start));
        return true;
    }
    int line() const { return line_; }

private:
    static bool is_space(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    }
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Numbers in the C locale; the whole token must be the number.
bool parse_double(const std::string& token, double* out) {
    if (token.empty() || token.size() > 64) {
        return false;
    }
    std::istringstream stream(token);
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    if (stream.fail() || !stream.eof()) {
        return false;
    }
    *out = value;
    return true;
}

bool parse_int(const std::string& token, long long* out) {
    if (token.empty() || token.size() > 18) {
        return false;
    }
    long long value = 0;
    std::size_t i = 0;
    bool negative = false;
    if (token[0] == '-' || token[0] == '+') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i >= token.size()) {
        return false;
    }
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') {
            return false;
        }
        value = value * 10 + (token[i] - '0');
    }
    *out = negative ? -value : value;
    return true;
}

std::string at_line(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

int NestInstance::PieceCount() const {
    int count = 0;
    for (const NestInstancePieceType& type : types) {
        count += type.quantity;
    }
    return count;
}

bool read_nest_instance(std::string_view text, NestInstance* out, std::string* error) {
    *out = {};
    Tokens tokens(text);
    std::string token;
    std::string message;
    const auto fail = [&](const std::string& what) {
        message = at_line(tokens.line(), what);
        return false;
    };
    const auto read_int = [&](const char* what, long long low, long long high, long long* value) {
        if (!tokens.next(&token)) {
            return fail(std::string("missing ") + what);
        }
        if (!parse_int(token, value)) {
            return fail(std::string(what) + " is not a whole number");
        }
        if (*value < low || *value > high) {
            return fail(std::string(what) + " must be from " + std::to_string(low) + " to " +
                        std::to_string(high));
        }
        return true;
    };
    const auto read_coordinate = [&](const char* what, double* value) {
        if (!tokens.next(&token)) {
            return fail(std::string("missing ") + what);
        }
        if (!parse_double(token, value)) {
            return fail(std::string(what) + " is not a number");
        }
        if (!std::isfinite(*value) || std::fabs(*value) > kNestInstanceMaxCoordinate) {
            return fail(std::string(what) + " must be finite and within 1e6");
        }
        return true;
    };

    NestInstance instance;
    bool ok = read_coordinate("strip width", &instance.stripWidth);
    if (ok && !(instance.stripWidth > 0)) {
        ok = fail("strip width must be above 0");
    }
    long long type_count = 0;
    ok = ok && read_int("piece type count", 1, kNestInstanceMaxTypes, &type_count);
    long long pieces = 0;
    for (long long t = 0; ok && t < type_count; ++t) {
        long long quantity = 0;
        long long vertex_count = 0;
        ok = read_int("quantity", 1, kNestInstanceMaxQuantity, &quantity) &&
             read_int("vertex count", kNestInstanceMinVertices, kNestInstanceMaxVertices,
                      &vertex_count);
        if (!ok) {
            break;
        }
        pieces += quantity;
        if (pieces > kNestInstanceMaxPieces) {
            ok = fail("more than 10000 pieces");
            break;
        }
        NestInstancePieceType type;
        type.quantity = static_cast<int>(quantity);
        type.vertices.reserve(static_cast<std::size_t>(vertex_count));
        for (long long v = 0; ok && v < vertex_count; ++v) {
            NestInstancePoint point;
            ok = read_coordinate("x", &point.x) && read_coordinate("y", &point.y);
            type.vertices.push_back(point);
        }
        if (ok) {
            instance.types.push_back(std::move(type));
        }
    }
    if (ok && tokens.next(&token)) {
        ok = fail("text after the last piece type");
    }
    if (!ok) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    }
    *out = std::move(instance);
    return true;
}

void scale_nest_instance(NestInstance* instance, double factor) {
    instance->stripWidth *= factor;
    for (NestInstancePieceType& type : instance->types) {
        for (NestInstancePoint& v : type.vertices) {
            v.x *= factor;
            v.y *= factor;
        }
    }
}

int drop_numbered_first_vertices(NestInstance* instance) {
    int dropped = 0;
    for (std::size_t t = 0; t < instance->types.size(); ++t) {
        std::vector<NestInstancePoint>& vertices = instance->types[t].vertices;
        const auto number = static_cast<double>(t + 1);
        if (vertices.size() > static_cast<std::size_t>(kNestInstanceMinVertices) &&
            vertices.front().x == number && vertices.front().y == number) {
            vertices.erase(vertices.begin());
            ++dropped;
        }
    }
    return dropped;
}

NestInstanceScene make_nest_instance_scene(const NestInstance& instance) {
    constexpr double kMaxInches = 1000.0;
    NestInstanceScene scene;
    scene.layer = new_layer();
    double x = 0;
    for (const NestInstancePieceType& type : instance.types) {
        double x1 = type.vertices[0].x, x2 = x1, y1 = type.vertices[0].y;
        double area = 0;
        for (std::size_t i = 0; i < type.vertices.size(); ++i) {
            const NestInstancePoint& p = type.vertices[i];
            const NestInstancePoint& q = type.vertices[(i + 1) % type.vertices.size()];
            x1 = std::min(x1, p.x);
            x2 = std::max(x2, p.x);
            y1 = std::min(y1, p.y);
            area += p.x * q.y - q.x * p.y;
        }
        for (int copy = 0; copy < type.quantity; ++copy) {
            auto shape = new_shape();
            for (std::size_t i = 0; i < type.vertices.size(); ++i) {
                const double px = type.vertices[i].x - x1 + x;
                const double py = type.vertices[i].y - y1;
                if (i == 0) {
                    shape->path_list.MoveTo(px, py, 0);
                } else {
                    shape->path_list.LineTo(px, py);
                }
            }
            shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
            scene.layer->AdoptChild(std::move(shape));
            x += x2 - x1;
            scene.pieceArea += std::fabs(area) / 2;
            ++scene.pieceCount;
        }
    }
    scene.materialWidth = std::min(x / kInternalUnitsPerInch, kMaxInches);
    scene.materialHeight = instance.stripWidth / kInternalUnitsPerInch;
    return scene;
}

}  // namespace tarnix::operations
