// CQB_VemoObjectShape: the plain cut or draw shape whose geometry is its path list.
#pragma once

#include "document/objects/object.h"

class CQB_VemoObjectShape : public CQB_VemoObject {
public:
    CQB_VemoObjectShape();
    ~CQB_VemoObjectShape() override;

    void ClearContents() override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    // Answers true for the shape and every class built on it.
    virtual bool IsShape() const;

    // Kept beside the base's file path; nothing reads it after construction.
    CQB_FilePath shape_file_path;
};
