// CQB_VemoMatDocumentView: what the mat picture reads of a document.
#pragma once

// The document implements it; tests hand in their own.
class CQB_VemoMatDocumentView {
public:
    virtual ~CQB_VemoMatDocumentView() = default;
    // The cut area's left and top, in units: the cutter's margins from the mat's edges.
    virtual double GetCutAreaLeft() const = 0;
    virtual double GetCutAreaTop() const = 0;
    // Orientation 1.
    virtual bool IsVertical() const = 0;
};
