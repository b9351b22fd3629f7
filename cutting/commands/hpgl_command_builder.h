// The builder of the HPGL driver: turns a job's calls into HPGL commands in its command list.
#pragma once

#include <memory>

#include "cutting/commands/hpgl_command_list.h"

class CQB_VemoHpglCommandBuilder : public CQB_VemoCommandBuilderBase {
public:
    explicit CQB_VemoHpglCommandBuilder(CQB_VemoCutterSettings* model);
    ~CQB_VemoHpglCommandBuilder() override;

    void Clear() override;
    bool Begin() override;
    void BeginBlackout() override;
    void EndBlackout() override;
    void BeginPierce() override;
    void EndPierce() override;
    void SetColor(int colour) override;
    void AddEngraveImage(CQB_VemoObject* image, CQB_VemoCutter* cutter) override;
    void SetPassCount(int passes) override;
    bool MarkPassStart(int pass) override;
    void SetZDepth(int depth) override;
    void SetMaterialPreset(CQB_VemoCutMaterialPreset* preset) override;
    void SetToolData(CQB_VemoCutterSettingsToolData* tool) override;
    void ActionDraw() override;
    void ActionCut() override;
    void ActionScore() override;
    void ActionFlexCutSumma() override;
    void ActionFlexCutDav() override;
    void ActionCreasing() override;
    void MoveTo(double x, double y) override;
    void LineTo(double x0, double y0, double x1, double y1) override;
    void CurveTo(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                 double y3) override;
    void EndPath(bool closed) override;
    void Mirror(bool flip_y, bool flip_x, double centre_x, double centre_y) override;
    void MirrorAboutCentre(bool flip_y, bool flip_x) override;
    int GetCommandCount() override;

    const CQB_VemoHpglCommandList& GetCommandList() const { return list; }

private:
    void add_to_bounds(double x, double y);
    CQB_VemoHpglCommandCutPath& open_path();

    CQB_VemoHpglCommandList list{this};
    std::unique_ptr<CQB_VemoHpglCommandCutPath> path;
    // The input point of the open path that the last LineTo or CurveTo reported.
    int last_point = CQB_VemoHpglCommandCutPath::kNone;
};
