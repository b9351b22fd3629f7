// The records the DXF reader hands to its interface: header values, table entries, blocks and
// the entities the importer draws, with their fields as the file holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::formats {

struct DxfPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

// One header variable ("$INSUNITS") with its value; `kind` follows the value's group code.
struct DxfHeaderValue {
    enum class Kind { Text, Integer, Number, Point };
    std::string name;
    int code = 0;
    Kind kind = Kind::Text;
    std::wstring text;
    std::int64_t integer = 0;
    double number = 0;
    DxfPoint point;  // codes 10 to 39: x, y and z from the group code and the two after it
};

struct DxfLayer {
    std::wstring name;
    std::wstring linetype;
    int color = 7;  // negative when the layer is off
    int flags = 0;  // 1 frozen, 4 locked
};

struct DxfDimStyle {
    std::wstring name;
    double arrow_size = 0.18;  // DIMASZ, group 41
};

struct DxfBlock {
    std::wstring name;
    DxfPoint base_point;
    int flags = 0;
    std::wstring layer;
};

// Fields every entity carries. Codes 5, 8, 6, 62, 67 and 210/220/230.
struct DxfEntity {
    std::string handle;
    std::wstring layer;
    std::wstring linetype;
    int color = 256;  // by layer
    bool paper_space = false;
    DxfPoint extrusion{0, 0, 1};
};

struct DxfLine : DxfEntity {
    DxfPoint start;
    DxfPoint end;
};

struct DxfXLine : DxfEntity {
    DxfPoint base_point;
    DxfPoint direction;
};

struct DxfCircle : DxfEntity {
    DxfPoint center;
    double radius = 0;
};

// Angles in degrees, counter-clockwise about the extrusion direction.
struct DxfArc : DxfCircle {
    double start_angle = 0;
    double end_angle = 0;
};

struct DxfEllipse : DxfEntity {
    DxfPoint center;
    DxfPoint major_axis;  // end of the major axis relative to the centre
    double ratio = 1;     // minor to major
    double start_param = 0;
    double end_param = 6.283185307179586;
};

struct DxfPolylineVertex {
    DxfPoint point;
    double start_width = 0;
    double end_width = 0;
    double bulge = 0;  // of the segment that starts here
    int flags = 0;     // POLYLINE vertices only
};

// LWPOLYLINE: 2D vertices at one elevation.
struct DxfLwPolyline : DxfEntity {
    int flags = 0;  // 1 closed, 128 linetype generation
    double constant_width = 0;
    double elevation = 0;
    std::vector<DxfPolylineVertex> vertices;
};

// POLYLINE with its VERTEX records (up to SEQEND).
struct DxfPolyline : DxfEntity {
    int flags = 0;  // 1 closed, 8 3D polyline, 16 mesh, 64 polyface
    double default_start_width = 0;
    double default_end_width = 0;
    DxfPoint elevation;
    std::vector<DxfPolylineVertex> vertices;
};

struct DxfSpline : DxfEntity {
    int flags = 0;  // 1 closed, 2 periodic, 4 rational, 8 planar
    int degree = 0;
    std::vector<double> knots;
    std::vector<double> weights;  // group 41; empty when every weight is 1
    std::vector<DxfPoint> control_points;
    std::vector<DxfPoint> fit_points;
};

struct DxfInsert : DxfEntity {
    std::wstring block_name;
    DxfPoint insertion_point;
    DxfPoint scale{1, 1, 1};
    double rotation = 0;  // degrees
    int column_count = 1;
    int row_count = 1;
    double column_spacing = 0;
    double row_spacing = 0;
};

struct DxfText : DxfEntity {
    std::wstring text;
    std::wstring style;
    DxfPoint insertion_point;
    DxfPoint alignment_point;
    double height = 0;
    double rotation = 0;  // degrees
    double width_factor = 1;
    double oblique = 0;
    int generation_flags = 0;
    int horizontal_alignment = 0;
    int vertical_alignment = 0;
};

// The text is the chunks of groups 3 and 1 joined, with its formatting codes left in.
struct DxfMText : DxfEntity {
    std::wstring text;
    std::wstring style;
    DxfPoint insertion_point;
    DxfPoint direction{1, 0, 0};
    double height = 0;
    double reference_width = 0;
    double rotation = 0;  // degrees; the direction wins when both are given
    double line_spacing = 1;
    int attachment = 1;
    int drawing_direction = 1;
};

struct DxfLeader : DxfEntity {
    std::wstring dim_style;
    bool has_arrowhead = true;
    int path_type = 0;  // 0 straight, 1 spline
    int creation_flag = 3;
    std::vector<DxfPoint> vertices;
};

}  // namespace tarnix::formats
