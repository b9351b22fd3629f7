// The base of every object operation: its sources, their leaf objects, the shared tree walks and
// the placing of results in the document in place of their sources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"

class CQB_VemoObject;
class CQB_VemoPage;

class CQB_VemoObjectUtilsBase {
public:
    using ObjectList = std::vector<CQB_VemoObject*>;

    // Flags of the add operations.
    enum AddFlag : std::uint32_t { kSkipHidden = 1, kSkipLocked = 2 };
    // Status codes of a failed operation.
    enum Status : std::int32_t { kStatusOk = 0, kStatusNoSource = 2, kStatusWrongCount = 3 };

    CQB_VemoObjectUtilsBase();
    CQB_VemoObjectUtilsBase(const CQB_VemoObjectUtilsBase&) = delete;
    CQB_VemoObjectUtilsBase& operator=(const CQB_VemoObjectUtilsBase&) = delete;
    // Deletes no object, not even those still listed as discarded.
    virtual ~CQB_VemoObjectUtilsBase();

    virtual void Reset();
    virtual void AddObjects(const ObjectList& objects, std::uint32_t flags);
    // The layers under the page's root object.
    virtual void AddPage(CQB_VemoPage* page, std::uint32_t flags);
    virtual void AddObject(CQB_VemoObject* object, std::uint32_t flags);
    virtual void CollectLeafDescendants(ObjectList* out, std::uint32_t flags);
    virtual void BakeContainerTransforms(const ObjectList& objects);
    virtual void CollectContainers(const ObjectList& objects, ObjectList* out);
    virtual bool RemoveEmptyObjects(CQB_VemoObject* object);
    virtual bool RemoveEmptyTexts(CQB_VemoObject* object);
    virtual CQB_VemoObject* GetFirstSource();
    virtual void CollectPathObjects(ObjectList* out, std::uint32_t pathFlags);
    virtual int AddLeafObjects(CQB_VemoObject* object, std::uint32_t flags);
    // Takes the new object into the first source's place and deletes every source; false (the
    // caller keeps the object) when the first source has no parent.
    virtual bool ReplaceSources(std::unique_ptr<CQB_VemoObject> newObject,
                                CQB_VemoObject** placed = nullptr);
    virtual bool ReplaceObject(CQB_VemoObject* oldObject,
                               std::unique_ptr<CQB_VemoObject> newObject);
    virtual void DeleteDiscarded();
    virtual CQB_VemoObject* FindSourceAncestor(CQB_VemoObject* object);

    static void CollectPathObjectsOf(CQB_VemoObject* object, ObjectList* out,
                                     std::uint32_t pathFlags);

    ObjectList sources;
    ObjectList leafObjects;
    ObjectList discarded;
    std::int32_t status = kStatusOk;
    std::uint8_t changed = 1;

protected:
    // The object directly under the page root that holds the object.
    static CQB_VemoObject* containing_object(CQB_VemoObject* object);
    // ReplaceObject, and the sources list then names the replacement where it named the object.
    void replace_source(CQB_VemoObject* object, std::unique_ptr<CQB_VemoObject> replacement);
    // A group whose children the operation changed gives way to a layer with its name, state
    // and children (through replace_source).
    void replace_group_with_layer(CQB_VemoObject* group);
};

// The union of the objects' bounds; false, `out` untouched, for an empty list.
bool GetObjectsBounds(const CQB_VemoObjectUtilsBase::ObjectList& objects,
                      tarnix::geometry::Box* out);
