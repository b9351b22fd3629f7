// The HPGL command family: one small command per step of an HPGL job, told apart by kind number.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/commands/command_base.h"

// A point of a cut path, in device units; bit 0 of the flags marks where a pass starts.
struct CQB_VemoHpglPoint {
    static constexpr std::uint32_t kPassStart = 1;
    double x = 0, y = 0;
    std::uint32_t flags = 0;
    std::int32_t pass = 0;
};

// A point of the arc and start-cut commands.
struct CQB_VemoHpglPlainPoint {
    double x = 0, y = 0, z = 0;
};

class CQB_VemoHpglCommand : public CQB_VemoCommandBase {};

// A command whose data is copied as it is; the family's plain commands are its instances.
template <int Kind, typename Data = void>
class CQB_VemoHpglCommandOf : public CQB_VemoHpglCommand {
public:
    CQB_VemoHpglCommandOf() = default;
    explicit CQB_VemoHpglCommandOf(Data v) : value(v) {}
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandOf>(*this);
    }
    int GetKind() const override { return Kind; }
    Data value{};
};

template <int Kind>
class CQB_VemoHpglCommandOf<Kind, void> : public CQB_VemoHpglCommand {
public:
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandOf>();
    }
    int GetKind() const override { return Kind; }
};

class CQB_VemoHpglCommandMove : public CQB_VemoHpglCommand {
public:
    CQB_VemoHpglCommandMove(double tx, double ty) : x(tx), y(ty) {}
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandMove>(x, y);
    }
    int GetKind() const override { return 1; }
    double x, y;
};

// The segments of one path as built (input) and as prepared for the knife by the list (output).
class CQB_VemoHpglCommandCutPath : public CQB_VemoHpglCommand {
public:
    static constexpr int kNone = -1;

    // An empty cut path: the points are the list's and the builder's work, not data to copy.
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandCutPath>();
    }
    int GetKind() const override { return 2; }

    // The results are indexes into the input points of the record added first, or kNone.
    int AddLine(double x0, double y0, double x1, double y1);
    int AddPiercePoint(double x, double y);
    // The piece length comes from CurveStep with the model step, knife flag and resolution.
    int AddCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                 double y3, int model_step, bool knife, double units_per_inch);

    // Device units per curve piece: the model's step, at most 30 for curves shorter than 300;
    // for a pen the length of 2 document units.
    static double CurveStep(int model_step, double length, bool knife, double units_per_inch);

    std::vector<CQB_VemoHpglPoint> output;
    std::vector<CQB_VemoHpglPoint> input;
    bool closed = false;
    bool pierce = false;
};

class CQB_VemoHpglCommandCutLine : public CQB_VemoHpglCommand {
public:
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandCutLine>(*this);
    }
    int GetKind() const override { return 3; }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double copy_x0 = 0, copy_y0 = 0, copy_x1 = 0, copy_y1 = 0;
};

class CQB_VemoHpglCommandCutCurve : public CQB_VemoHpglCommand {
public:
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandCutCurve>(*this);
    }
    int GetKind() const override { return 4; }
    double points[8] = {};
    double copy[8] = {};
    double extra = 0;
    std::vector<CQB_VemoHpglPlainPoint> curve_points;
};

// An arc cut with the blade down; kind 5 leads into a path, kind 7 continues one.
template <int Kind>
class CQB_VemoHpglCommandArc : public CQB_VemoHpglCommand {
public:
    CQB_VemoHpglCommandArc() = default;
    CQB_VemoHpglCommandArc(CQB_VemoHpglPlainPoint s, CQB_VemoHpglPlainPoint e,
                           CQB_VemoHpglPlainPoint c, double r)
        : start(s), end(e), centre(c), radius(r) {
        BuildArcPoints();
    }
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandArc>(start, end, centre, radius);
    }
    int GetKind() const override { return Kind; }
    // 20-degree steps from the start direction to the end direction the short way round,
    // then the end point.
    void BuildArcPoints();

    CQB_VemoHpglPlainPoint start, end, centre;
    double radius = 0;
    std::vector<CQB_VemoHpglPlainPoint> arc_points;
};
using CQB_VemoHpglCommandCutLineStart = CQB_VemoHpglCommandArc<5>;
using CQB_VemoHpglCommandCutLineContinue = CQB_VemoHpglCommandArc<7>;

class CQB_VemoHpglCommandStartCut : public CQB_VemoHpglCommand {
public:
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandStartCut>(*this);
    }
    int GetKind() const override { return 9; }
    CQB_VemoHpglPlainPoint from, to;
    int count = 0;
    std::vector<CQB_VemoHpglPlainPoint> points;
};

using CQB_VemoHpglCommandCutActionDraw = CQB_VemoHpglCommandOf<11>;
using CQB_VemoHpglCommandCutActionCut = CQB_VemoHpglCommandOf<12>;
using CQB_VemoHpglCommandCutActionScore = CQB_VemoHpglCommandOf<13>;
using CQB_VemoHpglCommandCutBeginBlackout = CQB_VemoHpglCommandOf<14>;
using CQB_VemoHpglCommandCutEndBlackout = CQB_VemoHpglCommandOf<15>;
using CQB_VemoHpglCommandCutBeginPierce = CQB_VemoHpglCommandOf<16>;
using CQB_VemoHpglCommandCutEndPierce = CQB_VemoHpglCommandOf<17>;
using CQB_VemoHpglCommandSetColor = CQB_VemoHpglCommandOf<18, int>;
using CQB_VemoHpglCommandEngraveImage = CQB_VemoHpglCommandOf<19, CQB_VemoObject*>;
// Kind 20: the tool number for the following paths.
using CQB_VemoHpglCommandToolNumber = CQB_VemoHpglCommandOf<20, int>;
using CQB_VemoHpglCommandSetZDepth = CQB_VemoHpglCommandOf<21, int>;
using CQB_VemoHpglCommandMultiCutPass = CQB_VemoHpglCommandOf<22, int>;
using CQB_VemoHpglCommandCutActionFlexCutSumma = CQB_VemoHpglCommandOf<23>;
using CQB_VemoHpglCommandCutActionFlexCutDav = CQB_VemoHpglCommandOf<24>;
using CQB_VemoHpglCommandCutActionCreasing = CQB_VemoHpglCommandOf<25>;
using CQB_VemoHpglCommandMaterialPreset = CQB_VemoHpglCommandOf<26, CQB_VemoCutMaterialPreset*>;

class CQB_VemoHpglCommandCutToolData : public CQB_VemoHpglCommand {
public:
    explicit CQB_VemoHpglCommandCutToolData(CQB_VemoCutterSettingsToolData* data) : tool(data) {}
    std::unique_ptr<CQB_VemoCommandBase> Clone() const override {
        return std::make_unique<CQB_VemoHpglCommandCutToolData>(tool);
    }
    int GetKind() const override { return 27; }
    CQB_VemoCutterSettingsToolData* tool;
    CQB_VemoCutterSettingsToolData* second = nullptr;
};
