#include "formats/foreign/detail/shape_builder.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/object.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/box.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace tarnix::formats::detail {

namespace {

// The pixels copied into a picture of their own depth; false when they are not what they
// claim (depth, size, stride, bytes).
bool picture_from(const ImportedPixels& pixels, CQB_Image& picture) {
    if (pixels.bytes == nullptr || pixels.width == 0 || pixels.height == 0 ||
        pixels.width > ShapeBuilder::kMaxPixelSide || pixels.height > ShapeBuilder::kMaxPixelSide ||
        (pixels.bitsPerPixel != 24 && pixels.bitsPerPixel != 32)) {
        return false;
    }
    const std::size_t row = std::size_t{pixels.width} * (pixels.bitsPerPixel / 8);
    if (pixels.stride < row || std::size_t{pixels.stride} * (pixels.height - 1) + row > pixels.size) {
        return false;
    }
    const std::size_t total = row * pixels.height;
    auto copy = std::make_unique<std::uint8_t[]>(total);
    for (std::uint32_t y = 0; y < pixels.height; ++y) {
        std::memcpy(copy.get() + row * y, pixels.bytes + std::size_t{pixels.stride} * y, row);
    }
    tarnix::core::replace_pixels(picture, pixels.width, pixels.height, pixels.bitsPerPixel,
                                 static_cast<std::uint32_t>(total), std::move(copy));
    picture.resolution_x = picture.resolution_y = 72;
    return true;
}

}  // namespace

void ShapeBuilder::BeginShape() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* raw = shape.get();
    if (group_.AdoptChild(std::move(shape))) {
        current_ = raw;
    }
}

CQB_VemoPathList* ShapeBuilder::GetPathList() const {
    return current_ != nullptr ? current_->GetPathList() : nullptr;
}

void ShapeBuilder::MoveTo(double x, double y) {
    if (current_ == nullptr) {
        BeginShape();
    }
    if (CQB_VemoPathList* paths = GetPathList()) {
        paths->MoveTo(x, y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
}

void ShapeBuilder::LineTo(double x, double y) {
    if (current_ == nullptr) {
        BeginShape();
    }
    if (CQB_VemoPathList* paths = GetPathList()) {
        paths->LineTo(x, y);
    }
}

void ShapeBuilder::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    CQB_VemoPathList* paths = GetPathList();
    if (paths == nullptr || paths->openSubPath == nullptr || paths->openSubPath->nodes.empty()) {
        return;
    }
    paths->openSubPath->CurveTo(x1, y1, x2, y2, x3, y3);
}

void ShapeBuilder::EndPath() {
    if (CQB_VemoPathList* paths = GetPathList()) {
        paths->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
}

void ShapeBuilder::AddCircle(double radius, double x, double y) {
    const double r = std::fabs(radius);
    if (!(r > 0)) {
        return;
    }
    if (current_ == nullptr) {
        BeginShape();
    }
    CQB_VemoPathList* paths = GetPathList();
    if (paths == nullptr) {
        return;
    }
    // The list closes an open outline before an ellipse whatever its ends; it is finished here
    // as any other end of an outline is.
    paths->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    paths->AddEllipse(tarnix::geometry::Box{x - r, y - r, x + r, y + r});
}

bool ShapeBuilder::AddImage(const ImportedPixels& pixels, const double rect[4]) {
    CQB_Image picture;
    if (rect == nullptr || !picture_from(pixels, picture)) {
        return false;
    }
    auto image = std::make_unique<CQB_VemoObjectImage>();
    if (!image->SetImage(picture, IMAGE_KEEP_COPIES)) {
        return false;
    }
    const double width = std::fabs(rect[2] - rect[0]);
    const double height = std::fabs(rect[3] - rect[1]);
    image->SetSize(width / kInternalUnitsPerInch, height / kInternalUnitsPerInch);
    image->SetPosition(std::fmin(rect[0], rect[2]) / kInternalUnitsPerInch,
                       std::fmin(rect[1], rect[3]) / kInternalUnitsPerInch);
    CQB_VemoObject* raw = image.get();
    if (!group_.AdoptChild(std::move(image))) {
        return false;
    }
    current_ = raw;
    return true;
}

bool ShapeBuilder::SetImageFill(const ImportedPixels& pixels) {
    CQB_Image picture;
    if (current_ == nullptr || !picture_from(pixels, picture)) {
        return false;
    }
    std::uint32_t length = 0;
    const auto png = EncodeImageToPng(picture, length);
    CQB_VemoPatternFill fill;
    if (png == nullptr || !fill.SavePng(png.get(), length, true)) {
        return false;
    }
    fill.FitImage(picture);
    // The local record's own reference, which its destructor gives back; without it that
    // release would free the stored picture and thumbnail the object's copy draws from.
    fill.AddStoreRef();
    current_->SetPatternObject(&fill);
    current_->SetFillType(kFillPattern);
    return true;
}

std::size_t ShapeBuilder::DropEmptyShapes() {
    for (std::size_t i = group_.children.size(); i-- > 0;) {
        CQB_VemoObject* child = group_.children[i].get();
        if (child != nullptr && child->kind == kKindShape && child->path_list.subPaths.empty()) {
            if (child == current_) {
                current_ = nullptr;
            }
            (void)group_.TakeChild(child);
        }
    }
    return group_.children.size();
}

}  // namespace tarnix::formats::detail
