// Settings records of the derived objects that an object owns and copies by value.
#pragma once

#include <cstdint>
#include <vector>

// Each derived-object builder gives its record the fields it reads; the object only owns,
// copies and deletes them.
struct CQB_VemoStoneHolder;

struct CQB_VemoRhinestoneSettings {
    // The smallest stone, and so the smallest pitch, in millimetres: smaller stones from a file
    // would make a fill of a few centimetres try millions of stones.
    static constexpr double kMinStoneMm = 0.5;
    // The largest pitch (stone size plus spacing), in millimetres.
    static constexpr double kMaxPitchMm = 1000;

    // Sizes below the smallest stone, negative spacings and pitches above the largest never
    // make a sound layout; the setters refuse them and builds refuse records read with them.
    // False leaves the value as it was.
    bool SetSize(double mm);
    bool SetSpacing(double mm);
    bool IsUsable() const;
    bool Equals(const CQB_VemoRhinestoneSettings& other) const;

    double sizemm = 3.2;
    double spacingmm = 2.0;
    std::int32_t aat = 50;  // auto-adjust range, percent of the pitch
    std::int32_t aast = 0;  // 0 both ways, 1 smaller, 2 larger
    std::uint8_t fill = 0;
    std::uint8_t aa = 0;
    CQB_VemoStoneHolder* stone = nullptr;  // not owned
    std::uint8_t outline = 1;
    std::int32_t fill_pat = 3;
    double sizemm_f = 3.2;
    double spacingmm_f = 2.0;
    std::int32_t out_sz = 1;
    double out_szmm = 2.0;
    double fade_l = 0.0;
    double fade_gap1 = 4 / 25.4;
    std::int32_t fade_a = 30;
    std::uint8_t stag = 0;
    std::int32_t org = 1;
    double orgx = 0.0;
    double orgy = 0.0;
    std::int32_t ang_f = 0;
    std::uint8_t corner = 0;
    std::uint8_t corner_f = 0;
    std::uint8_t aa_f = 1;
    std::int32_t aat_f = 30;
    std::int32_t aast_f = 0;
};

struct CQB_VemoLatticeSettings {
    enum Lines : std::int32_t { kHorizontal = 0x1, kVertical = 0x2 };

    // A bar must have width and the pitch (width plus gap) must be positive: a pitch of zero
    // or less makes the bar count overflow. False leaves the value as it was.
    bool SetWidth(double inches);
    bool SetGap(double inches);
    bool IsUsable() const;

    double width = 0.1;   // inches
    double gap = 0.3;     // inches
    double angle = 30.0;  // degrees the vertical bars turn
    double rotate = 0.0;  // degrees the whole grid turns
    std::uint8_t inverse = 0;
    std::int32_t lines = kHorizontal | kVertical;
};

struct CQB_VemoLineFillSettings {
    enum Kind : std::int32_t {
        kContour = 0,
        kGraduatedLines = 1,
        kGraduatedRings = 2,
        kHatch = 3,
        kRays = 4
    };

    CQB_VemoLineFillSettings() = default;
    // Copies leave out the working steps and the area, which every build sets afresh.
    CQB_VemoLineFillSettings(const CQB_VemoLineFillSettings& other);
    CQB_VemoLineFillSettings& operator=(const CQB_VemoLineFillSettings& other);

    // Lengths must be positive and finite, the growth positive: zero or less never ends a
    // build. False leaves the value as it was.
    bool SetSpacing(double inches);
    bool SetFirstStep(double inches);
    bool SetGrowth(double percent);
    // Whether the values a build reads can end (checked again on every build, since a
    // project file may carry anything).
    bool IsUsable() const;

    std::vector<double> steps;              // working step lengths, internal units
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the area of the last build
    std::int32_t kind = kHatch;
    double angle = 0;       // degrees
    double spacing = 0.05;  // inches
    std::int32_t extra_directions = 0;
    double unused[3] = {0, 0, 15.0};
    double first_step = 0.05;  // inches
    double growth = 30.0;      // percent
    double extent = 0;         // inches
    std::uint8_t bidirectional = 1;
    // The object's own outline is cut beside the fill lines.
    std::uint8_t keep_outline = 1;
    std::int32_t adjust_mode = 0;  // 0 grow or shrink, 1 only shrink, 2 only grow
    std::uint8_t adjust = 0;
    std::int32_t tolerance = 50;  // percent of the spacing
    double spacing_copy = 0.05;
    std::int32_t anchor = 1;              // 0 centre, 1..4 corners
    double anchor_dx = 0, anchor_dy = 0;  // inches
    std::uint8_t keep_own_bounds = 0;
    std::uint8_t reverse = 0;
    std::uint8_t center = 1;
};
