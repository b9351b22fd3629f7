// Weld, intersect, exclude, front minus back, back minus front and the eraser's subtraction of
// design objects' outlines (even-odd), through the Clipper adapter.
#pragma once

#include <cstdint>
#include <memory>

#include "operations/object_utils_base.h"
#include "operations/operation_result.h"

class CQB_VemoObjectUtilsBoolOp : public CQB_VemoObjectUtilsBase {
public:
    enum Flag : std::uint32_t {
        kPlaceResult = 0x1,
        kSmooth = 0x2,
        kOutlineLines = 0x8,
        kGroupPieces = 0x10,
        kNameAfterKey = 0x20,
        kSingleAsCopy = 0x40,
        kFrontAttributes = 0x80,
        kAlternativePaths = 0x100,
        kUnwrapSingle = 0x200,
    };

    tarnix::operations::OperationResult Union(std::uint32_t flags);
    tarnix::operations::OperationResult Intersect(std::uint32_t flags);
    tarnix::operations::OperationResult Exclude(std::uint32_t flags);
    tarnix::operations::OperationResult FrontMinusBack(std::uint32_t flags);
    tarnix::operations::OperationResult BackMinusFront(std::uint32_t flags);
    tarnix::operations::OperationResult Erase(std::uint32_t flags);

    CQB_VemoObject* keyObject = nullptr;

private:
    // The two leaf objects as front and back; false (status 3) for another count.
    bool front_and_back(CQB_VemoObject** front, CQB_VemoObject** back);
    struct Cut;
    // Sets up cutting the key operand's path objects (the back operand's when `back_is_key`,
    // else the front one's) each against the other operand, prepared as one shape, and sets the
    // key object. The pieces go into a new container named `name`: a group when `group`, else a
    // layer. False for another count than two or a key operand without path objects.
    bool open_cut(bool back_is_key, bool group, const wchar_t* name, Cut& cut);
    // Places a finished container (or returns it); an empty one gives null under flag 0x1.
    tarnix::operations::OperationResult finish(std::unique_ptr<CQB_VemoObject> container,
                                               std::uint32_t flags);
    // Places a finished shape in the sources' stead under flag 0x1, else returns it.
    tarnix::operations::OperationResult place_or_return(std::unique_ptr<CQB_VemoObject> shape,
                                                        std::uint32_t flags);
};

// The union of the path objects in an object's tree as one new shape; null below two.
std::unique_ptr<CQB_VemoObject> MergeObjectToShape(CQB_VemoObject* object);
