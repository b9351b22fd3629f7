// CQB_VemoControlCutPreviewData: what the cut preview shows, as its host fills it: the cut
// objects (not owned), the job list and the device.
#pragma once

#include <cstdint>
#include <vector>

class CQB_VemoCutJobList;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoObject;

class CQB_VemoControlCutPreviewData {
public:
    CQB_VemoControlCutPreviewData() = default;
    CQB_VemoControlCutPreviewData(const CQB_VemoControlCutPreviewData&) = delete;
    CQB_VemoControlCutPreviewData& operator=(const CQB_VemoControlCutPreviewData&) = delete;
    virtual ~CQB_VemoControlCutPreviewData() = default;

    // False for none.
    virtual bool AddObject(CQB_VemoObject* object);
    virtual void AddObjects(const std::vector<CQB_VemoObject*>& objects);
    virtual void Clear();
    // The objects' union in inches (left, top, right, bottom); only the selected ones when cut
    // selected only is on. False when there is none.
    virtual bool GetBounds(double box[4]) const;
    virtual const std::vector<CQB_VemoObject*>& GetObjects() const { return objects_; }
    virtual std::int32_t GetValue() const { return value_; }
    virtual void SetValue(std::int32_t value) { value_ = value; }
    // The three job flags live in the job's cutter model; without a job list a setter does
    // nothing and a getter answers false.
    virtual void SetCutSelectedOnly(bool on);
    virtual bool GetCutSelectedOnly() const;
    virtual void SetMirrorHorizontal(bool on);
    virtual bool GetMirrorHorizontal() const;
    virtual void SetMirrorVertical(bool on);
    virtual bool GetMirrorVertical() const;
    // Keep the order of the rest.
    virtual void RemoveDrawObjects();
    virtual void RemoveCutObjects();
    virtual void KeepTool(std::uint32_t tool);
    virtual void SetJobList(CQB_VemoCutJobList* list) { job_list_ = list; }
    virtual CQB_VemoCutJobList* GetJobList() const { return job_list_; }
    virtual void SetDevice(CQB_VemoDevice* device) { device_ = device; }
    virtual CQB_VemoDevice* GetDevice() const { return device_; }

private:
    // The model that holds the job flags: the job list's cutter's, else the device's.
    CQB_VemoCutterSettings* job_model() const;

    std::vector<CQB_VemoObject*> objects_;
    std::int32_t value_ = 0;
    CQB_VemoCutJobList* job_list_ = nullptr;
    CQB_VemoDevice* device_ = nullptr;
};
