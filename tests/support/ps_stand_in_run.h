// A stand-in for the interpreter's run over a file, for the PostScript importer's tests: it
// reads a small subset of PostScript (numbers and the painting operators below), keeps the
// client pointers on a graphics-state stack of its own and calls the context's callbacks in the
// order the interpreter does. Every token counts one operation of the context's budget.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/foreign/postscript/ps_run_hooks.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"

namespace tarnix::test {

// Operators: moveto lineto curveto arc (anticlockwise) closepath newpath fill eofill stroke clip
// eoclip gsave grestore setrgbcolor setgray, the drawing-program m l c f k *u *U, "{} loop" (passes
// until a bound ends it), "typeerror" (a failure with TypeCheck) and "quietstop" (the run ends
// read, reporting its line as where reading stopped). The first line must begin "%!PS-Adobe", or
// the run fails with NoHeader, or PdfFile for a file that begins "%PDF-".
class PsStandInRun {
public:
    CQB_VemoPsRunHooks Hooks() {
        CQB_VemoPsRunHooks hooks;
        hooks.run = [this](CQB_PostscriptVM_Interpreter& run, std::FILE* file) {
            return Run(run, file);
        };
        hooks.client_pointers = [this](CQB_PostscriptVM_Interpreter&) {
            auto& top = states_.back();
            return CQB_VemoPsClientPointers{&top.pointers[0], &top.pointers[1], &top.pointers[2]};
        };
        hooks.set_even_odd_slots = [this](CQB_PostscriptVM_Interpreter&,
                                          CQB_VemoPsRunHooks::PathCallback fill,
                                          CQB_VemoPsRunHooks::PathCallback clip) {
            eo_fill_ = fill;
            eo_clip_ = clip;
        };
        hooks.stopped_line = [this](const CQB_PostscriptVM_Interpreter&) { return stopped_line_; };
        return hooks;
    }

private:
    struct State {
        std::array<void*, 3> pointers{};
        std::array<double, 3> colour{};
        std::shared_ptr<CQB_PostscriptVM_Path> path = std::make_shared<CQB_PostscriptVM_Path>();
    };

    static std::string read_all(std::FILE* file) {
        std::string bytes;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            bytes.append(buffer, n);
        }
        return bytes;
    }

    bool pop(std::size_t count, double* out) {
        if (numbers_.size() < count) {
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = numbers_[numbers_.size() - count + i];
        }
        numbers_.resize(numbers_.size() - count);
        return true;
    }

    // Quarter turns at most, each one cubic; a line from the current point to the start.
    static void add_arc(CQB_PostscriptVM_Path& path, const double* v) {
        const double x = v[0], y = v[1], r = v[2];
        const double pi = 3.14159265358979323846;
        double from = v[3] * pi / 180, to = v[4] * pi / 180;
        while (to < from) {
            to += 2 * pi;
        }
        const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / (pi / 2) - 1e-9)));
        const double step = (to - from) / pieces;
        const double k = 4.0 / 3.0 * std::tan(step / 4);
        const double sx = x + r * std::cos(from), sy = y + r * std::sin(from);
        if (path.Current() != nullptr) {
            path.Current()->AddPoint(sx, sy);
        } else {
            path.MoveTo(sx, sy);
        }
        for (int i = 0; i < pieces; ++i) {
            const double a = from + step * i, b = a + step;
            const double ax = x + r * std::cos(a), ay = y + r * std::sin(a);
            const double bx = x + r * std::cos(b), by = y + r * std::sin(b);
            path.Current()->AddCurve(ax - k * r * std::sin(a), ay + k * r * std::cos(a),
                                     bx + k * r * std::sin(b), by - k * r * std::cos(b), bx, by);
        }
    }

    void paint(CQB_PostscriptVM_Interpreter& run, CQB_PostscriptVM_Path* path, bool stroke,
               bool even_odd) {
        const auto& c = states_.back().colour;
        if (run.SetColor != nullptr) {
            run.SetColor(c[0], c[1], c[2], run.UserData);
        }
        auto* slot = stroke ? run.StrokePath : (even_odd && eo_fill_ ? eo_fill_ : run.FillPath);
        if (slot != nullptr) {
            slot(path, run.UserData);
        }
        path->Clear(run.NextPathSerial());
    }

    bool Run(CQB_PostscriptVM_Interpreter& run, std::FILE* file) {
        // As the context's stack: its state from before the run holds the client's pointers.
        states_.resize(1);
        numbers_.clear();
        stopped_line_ = 0;
        const std::string bytes = file != nullptr ? read_all(file) : std::string();
        if (bytes.rfind("%!PS-Adobe", 0) != 0) {
            run.SetStatus(bytes.rfind("%PDF-", 0) == 0 ? CQB_PostscriptVM_Status::PdfFile
                                                       : CQB_PostscriptVM_Status::NoHeader);
            return false;
        }
        std::istringstream lines(bytes);
        std::string line;
        int line_number = 0;
        while (std::getline(lines, line)) {
            ++line_number;
            if (line.rfind('%', 0) == 0) {
                continue;
            }
            std::istringstream words(line);
            std::string word;
            while (words >> word) {
                if (!run.CountOperation()) {
                    return false;
                }
                CQB_PostscriptVM_Path* path = states_.back().path.get();
                double v[6];
                char* end = nullptr;
                const double number = std::strtod(word.c_str(), &end);
                if (end != word.c_str() && *end == '\0') {
                    numbers_.push_back(number);
                } else if ((word == "moveto" || word == "m") && pop(2, v)) {
                    path->MoveTo(v[0], v[1]);
                } else if ((word == "lineto" || word == "l") && pop(2, v)) {
                    if (path->Current() != nullptr) {
                        path->Current()->AddPoint(v[0], v[1]);
                    }
                } else if ((word == "curveto" || word == "c") && pop(6, v)) {
                    if (path->Current() != nullptr) {
                        path->Current()->AddCurve(v[0], v[1], v[2], v[3], v[4], v[5]);
                    }
                } else if (word == "arc" && pop(5, v)) {
                    add_arc(*path, v);
                } else if (word == "closepath") {
                    if (path->Current() != nullptr) {
                        path->Current()->Closed = 1;
                    }
                } else if (word == "newpath") {
                    path->Clear(run.NextPathSerial());
                } else if (word == "fill" || word == "f") {
                    paint(run, path, false, false);
                } else if (word == "eofill") {
                    paint(run, path, false, true);
                } else if (word == "stroke") {
                    paint(run, path, true, false);
                } else if (word == "clip" || word == "eoclip") {
                    auto* slot = word == "eoclip" && eo_clip_ ? eo_clip_ : run.ClipPath;
                    if (slot != nullptr) {
                        slot(path, run.UserData);
                    }
                    path->Clear(run.NextPathSerial());
                } else if (word == "gsave") {
                    State copy = states_.back();
                    copy.path = std::make_shared<CQB_PostscriptVM_Path>();
                    states_.back().path->CopyTo(*copy.path);
                    states_.push_back(copy);
                } else if (word == "grestore") {
                    if (states_.size() > 1) {
                        states_.pop_back();
                    }
                } else if (word == "setrgbcolor" && pop(3, v)) {
                    states_.back().colour = {v[0], v[1], v[2]};
                } else if (word == "setgray" && pop(1, v)) {
                    states_.back().colour = {v[0], v[0], v[0]};
                } else if (word == "k" && pop(4, v)) {
                    states_.back().colour = {(1 - v[0]) * (1 - v[3]), (1 - v[1]) * (1 - v[3]),
                                             (1 - v[2]) * (1 - v[3])};
                } else if (word == "*u") {
                    path->CompoundIndex = 1;
                } else if (word == "*U") {
                    path->CompoundIndex = 0;
                    if (run.EndCompoundPath != nullptr) {
                        run.EndCompoundPath(run.UserData);
                    }
                } else if (word == "{}") {
                    // Only "loop" follows it here.
                } else if (word == "loop") {
                    while (run.CountOperation()) {
                    }
                    return false;
                } else if (word == "typeerror") {
                    run.SetStatus(CQB_PostscriptVM_Status::TypeCheck);
                    return false;
                } else if (word == "quietstop") {
                    stopped_line_ = line_number;
                    return true;
                }
            }
        }
        return true;
    }

    std::vector<State> states_ = std::vector<State>(1);
    std::vector<double> numbers_;
    int stopped_line_ = 0;
    CQB_VemoPsRunHooks::PathCallback eo_fill_ = nullptr;
    CQB_VemoPsRunHooks::PathCallback eo_clip_ = nullptr;
};

}  // namespace tarnix::test
