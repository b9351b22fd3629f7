// The plug-in cutter driver: its command builder, loading the library, and a cut through it.
#include "cutting/drivers/device_cut_plugin.h"

#include <cmath>

#include "core/system/debug_log.h"
#include "cutting/catalogue/cut_plugin.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "geometry/kit/cubic_bezier.h"

namespace cut = tarnix::cutting;

// ---- builder

CQB_VemoLibCutterCommandBuilder::CQB_VemoLibCutterCommandBuilder(CQB_VemoCutterSettings* model)
    : CQB_VemoCommandBuilderBase(model) {
    knife = true;
}

CQB_VemoLibCutterCommandBuilder::~CQB_VemoLibCutterCommandBuilder() = default;

void CQB_VemoLibCutterCommandBuilder::Clear() {
    commands.clear();
    last_move_ = -1;
}

bool CQB_VemoLibCutterCommandBuilder::Begin() {
    Clear();
    return true;
}

void CQB_VemoLibCutterCommandBuilder::MoveTo(double x, double y) {
    commands.push_back(std::make_unique<CQB_VemoLibCutterCommandMove>(x, y));
    last_move_ = static_cast<std::ptrdiff_t>(commands.size()) - 1;
}

void CQB_VemoLibCutterCommandBuilder::LineTo(double x0, double y0, double x1, double y1) {
    commands.push_back(std::make_unique<CQB_VemoLibCutterCommandCutLine>(x0, y0, x1, y1));
}

void CQB_VemoLibCutterCommandBuilder::CurveTo(double x0, double y0, double x1, double y1, double x2,
                                              double y2, double x3, double y3) {
    commands.push_back(
        std::make_unique<CQB_VemoLibCutterCommandCutCurve>(x0, y0, x1, y1, x2, y2, x3, y3));
}

void CQB_VemoLibCutterCommandBuilder::EndPath(bool closed) {
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(commands.size());
    if (closed && last_move_ >= 0 && last_move_ < count - 1) {
        const auto* move =
            static_cast<const CQB_VemoLibCutterCommandMove*>(commands[last_move_].get());
        double cx = move->x;
        double cy = move->y;
        double sum = 0.0;
        // The path's start is cut again so the blade leaves it through a clean corner.
        for (std::ptrdiff_t i = last_move_ + 1; i < count && sum < cut::kCutPluginOverlap; ++i) {
            const CQB_VemoLibCutterCommand* command = commands[i].get();
            if (command->GetKind() == 2) {
                const auto* line = static_cast<const CQB_VemoLibCutterCommandCutLine*>(command);
                sum += std::hypot(line->end_x - cx, line->end_y - cy);
                cx = line->end_x;
                cy = line->end_y;
            } else if (command->GetKind() == 3) {
                const auto* curve = static_cast<const CQB_VemoLibCutterCommandCutCurve*>(command);
                CQB_VemoCubicBezier bezier;
                bezier.p0 = {cx, cy};
                bezier.p1 = {curve->c1_x, curve->c1_y};
                bezier.p2 = {curve->c2_x, curve->c2_y};
                bezier.p3 = {curve->end_x, curve->end_y};
                sum += bezier.ComputeLength();
                cx = curve->end_x;
                cy = curve->end_y;
            } else {
                continue;
            }
            commands.push_back(command->Clone());
        }
    }
    commands.push_back(std::make_unique<CQB_VemoLibCutterCommandEndCut>());
}

// ---- driver

CQB_VemoDeviceCutPlugin::CQB_VemoDeviceCutPlugin(CQB_VemoCutter_CutPlugin* maker)
    : CQB_VemoDevice(maker), maker_(maker) {}

CQB_VemoDeviceCutPlugin::~CQB_VemoDeviceCutPlugin() {
    Close();
    legacyDriver.reset();
}

bool CQB_VemoDeviceCutPlugin::PrintDocument(CQB_VemoDocument* /*document*/) {
    builtInVariant = false;
    if (wrapper != nullptr) {
        wrapper->CloseDevice();
        wrapper->Unload();
    }
    wrapper = std::make_unique<CQB_VemoCutPluginDll>();
    if (maker_ != nullptr && wrapper->Load(maker_->GetLibraryPath())) {
        return true;
    }
    CQB_WString model;
    if (maker_ != nullptr) {
        maker_->GetCurrentModelName(model);
    }
    if (model.Equals(cut::kLibCutterModel, true)) {
        wrapper->Unload();
        wrapper = std::make_unique<CQB_VemoCutPluginDll_LibCutter>();
        builtInVariant = true;
        wrapper->Load(maker_->GetLibraryPath());
        legacyDriver = std::make_unique<CQB_VemoDeviceCricut>();
        legacyDriver->SetSleeper(GetSleeper());
        return true;
    }
    return false;
}

bool CQB_VemoDeviceCutPlugin::Close() {
    connectionOpen = false;
    if (legacyDriver != nullptr) {
        legacyDriver->Close();
        legacyDriver.reset();
    }
    if (wrapper != nullptr) {
        wrapper->CloseDevice();
        wrapper->Unload();
        wrapper.reset();
    }
    if (outputFile != nullptr) {
        std::fclose(outputFile);
        outputFile = nullptr;
    }
    commandBuilder.reset();
    return true;
}

bool CQB_VemoDeviceCutPlugin::OpenConnection() {
    if (legacyDriver != nullptr) {
        return legacyDriver->OpenConnection();
    }
    return wrapper != nullptr && wrapper->FindDevice();
}

bool CQB_VemoDeviceCutPlugin::RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) {
    if (log != nullptr) {
        const CQB_VemoAppFolders* folders = GetAppFolders();
        if (folders != nullptr && !folders->paths[CQB_VemoAppFolders::kLogs].IsEmpty()) {
            CQB_FilePath file;
            file.SetInFolder(folders->paths[CQB_VemoAppFolders::kLogs], L"VEMO_CutPlugin.txt");
            log->Open(file);
        }
    }
    progress = sink;
    errorCode = cut::kCutOk;
    document = settings != nullptr ? settings->cut_document : nullptr;
    job = settings != nullptr ? settings->cut_job : nullptr;
    jobList = settings != nullptr ? settings->cut_job_list : nullptr;
    if (document == nullptr || job == nullptr) {
        errorCode = cut::kCutFailed;
        return false;
    }
    // The libraries write nothing to files: refused before any library runs or the chosen file
    // is touched.
    if (GetOutputPath() != nullptr) {
        errorCode = cut::kCutFailed;
        return false;
    }
    Message(cut::kMessageInitializing);
    if (!PrintDocument(document)) {
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    if (maker_ != nullptr) {
        originOffsetX = maker_->GetOriginOffsetX();
        originOffsetY = maker_->GetOriginOffsetY();
    }
    if (legacyDriver != nullptr) {
        legacyDriver->SetLog(log);
        const bool result = legacyDriver->RunCut(settings, sink);
        if (!result) {
            errorCode = legacyDriver->errorCode;
        }
        return result;
    }
    if (!connectionOpen && !OpenConnection()) {
        LogMessage(log, "No Device");
        errorCode = cut::kCutCutterNotFound;
        return false;
    }
    BuildCommands(document, sink);
    if (!connectionOpen) {
        if (!wrapper->OpenDevice()) {
            LogMessage(log, "Open Device Failed");
            errorCode = cut::kCutCutterNotFound;
            return false;
        }
        connectionOpen = true;
    }
    Message(cut::kMessageCutting);
    if (sink != nullptr) {
        sink->EnableButtons(false);
    }
    EmitCommands(sink);
    Pause(2000);
    Close();
    return true;
}

bool CQB_VemoDeviceCutPlugin::BuildCommands(CQB_VemoDocument* doc, CQB_VemoProgress* sink) {
    if (commandBuilder == nullptr) {
        commandBuilder = std::make_unique<CQB_VemoLibCutterCommandBuilder>(
            cutter != nullptr ? cutter->GetModelSettings() : nullptr);
    }
    commandBuilder->Begin();
    CQB_LogFile* job_log = jobList != nullptr ? jobList->log : nullptr;
    for_each_joined_job([&](CQB_VemoCutJob&, std::vector<CQB_VemoObject*>& objects) {
        CQB_VemoCutObjectSorter sorter(doc, cutter);
        sorter.sort_objects(objects, job_log);
        sorter.GenerateCommands(cutter, commandBuilder.get());
    });
    originX = 0;
    originY = 0;
    if (sink != nullptr) {
        sink->SetRange(0, commandBuilder->GetCommandCount());
    }
    return true;
}

void CQB_VemoDeviceCutPlugin::ToPluginCoordinates(double* x, double* y) const {
    if (x == nullptr || y == nullptr) {
        return;
    }
    const double width = document != nullptr ? document->mat_width / 1000.0 : 0.0;
    const double height = document != nullptr ? document->mat_height / 1000.0 : 0.0;
    switch (cutter != nullptr ? cutter->GetOriginCorner() : 0) {
        case 1:
            *x = height - *x + originOffsetX;
            *y = *y + 0.5 + originOffsetY;
            break;
        case 2:
            *y = width - *y;
            break;
        case 3:
            *x = height - *x;
            *y = width - *y;
            break;
        default:
            break;
    }
}

bool CQB_VemoDeviceCutPlugin::EmitCommands(CQB_VemoProgress* sink) {
    if (wrapper == nullptr || commandBuilder == nullptr) {
        return true;
    }
    const double scale = cut::kCutPluginUnitsPerInch;
    auto convert = [&](double dx, double dy, double* ix, double* iy) {
        *ix = dx / scale;
        *iy = dy / scale;
        ToPluginCoordinates(ix, iy);
    };
    wrapper->CuttingBegin();
    for (const auto& command : commandBuilder->commands) {
        double x = 0, y = 0;
        switch (command->GetKind()) {
            case 1: {
                const auto* move = static_cast<const CQB_VemoLibCutterCommandMove*>(command.get());
                convert(move->x, move->y, &x, &y);
                wrapper->MoveTo(x, y);
                break;
            }
            case 2: {
                const auto* line =
                    static_cast<const CQB_VemoLibCutterCommandCutLine*>(command.get());
                convert(line->end_x, line->end_y, &x, &y);
                wrapper->LineTo(x, y);
                break;
            }
            case 3: {
                const auto* curve =
                    static_cast<const CQB_VemoLibCutterCommandCutCurve*>(command.get());
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                convert(curve->c1_x, curve->c1_y, &x1, &y1);
                convert(curve->c2_x, curve->c2_y, &x2, &y2);
                convert(curve->end_x, curve->end_y, &x, &y);
                wrapper->CurveTo(x1, y1, x2, y2, x, y);
                break;
            }
            default:
                break;
        }
        if (sink != nullptr) {
            sink->Step(1);
        }
    }
    wrapper->CuttingEnd();
    return true;
}
