// What documents ask of the active cutter and the printer; the cutting layer answers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CQB_Printer;
class CQB_VemoCutter;
class CQB_VemoRegMarksBase;
class CQB_WString;

namespace tarnix::document {

// The area a cutter leaves free at each edge of the mat, in inches.
struct CutterMargins {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// Origin corners a cutter reports.
enum CutterOriginCorner : int {
    kOriginTopLeft = 0,
    kOriginTopRight = 1,
    kOriginBottomLeft = 2,
    kOriginBottomRight = 3,
};

// Cutters are objects of the cutting layer; documents only point at them. The cutting layer
// hands in an implementation at start-up; without one every document behaves as if no cutter
// were chosen.
class CutterQueries {
public:
    virtual ~CutterQueries() = default;
    virtual void GetName(const CQB_VemoCutter& cutter, CQB_WString& out) const = 0;
    virtual CutterMargins GetMargins(const CQB_VemoCutter& cutter) const = 0;
    virtual int GetOriginCorner(const CQB_VemoCutter& cutter) const = 0;
    // The value a document keeps as its cutter value.
    virtual std::int32_t GetCutterValue(const CQB_VemoCutter& cutter) const = 0;
    // False when the cutter has no current model.
    virtual bool GetModelName(const CQB_VemoCutter& cutter, CQB_WString& out) const = 0;
    // The current model's registration-mark layout; null without a model or a layout.
    virtual CQB_VemoRegMarksBase* GetRegMarks(const CQB_VemoCutter& cutter) const = 0;
    // Sets the layout's changed mark.
    virtual void MarkRegMarksChanged(CQB_VemoRegMarksBase& layout) const = 0;
};

void set_cutter_queries(CutterQueries* queries);
CutterQueries* cutter_queries();

// The open-document list's printer object; built by the cutting layer's factory.
using PrinterHandle = std::unique_ptr<CQB_Printer, void (*)(CQB_Printer*)>;
using PrinterFactory = std::function<PrinterHandle()>;
void set_printer_factory(PrinterFactory factory);
// Null without a factory.
PrinterHandle make_printer();

}  // namespace tarnix::document

// The current cutter of the user's cutter list (the registry with id 0); null when none is
// chosen or no cutter catalogue is installed.
CQB_VemoCutter* GetActiveCutter();
// The registration-mark layout of the active cutter's current model; null when there is none.
CQB_VemoRegMarksBase* GetActiveCutterSettings();
// Sets the changed mark of the active cutter's layout, when there is one: every change of a
// document's orientation does.
void MarkActiveRegMarksChanged();
