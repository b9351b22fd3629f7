// While one lives, new cut previews draw no cutter picture: the mat starts at the drawing's
// origin, where tests of the placement arithmetic measure from.
#pragma once

#include <memory>

#include "ui/cutting/preview/cut_preview.h"

namespace tarnix::test {

class NoCutterPicture {
public:
    NoCutterPicture()
        : saved_(CQB_VemoControlCutPreview::SetPictureFactory(
              +[] { return std::unique_ptr<CQB_VemoControlCutPreview_Hpgl>(); })) {}
    ~NoCutterPicture() { CQB_VemoControlCutPreview::SetPictureFactory(saved_); }
    NoCutterPicture(const NoCutterPicture&) = delete;
    NoCutterPicture& operator=(const NoCutterPicture&) = delete;

private:
    CQB_VemoControlCutPreview::PictureFactory saved_;
};

}  // namespace tarnix::test
