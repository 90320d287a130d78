// The interface of the cull-sort action: walks the scene roots of one frame
// under their cameras, files every shape it reaches into a numbered bin,
// and turns the bins into one display list for the draw action.
#pragma once

#include "XCtr/IXAction.h"

class IXCamera;
class XSceneFunc;
struct XBoundSphere;

ZYM_DECLARE_GUID(IID_IXCullSortAction);

// Which default bin a shape goes to.
enum GeomClassEnum : uint32_t {
  kGeomClassOpaque = 0,
  kGeomClassTransparent = 1,
};

// The order of one bin in the display list.
enum BinSortEnum : uint32_t {
  kBinSortKey = 0,          // ascending sort key
  kBinSortBackToFront = 1,  // ascending eye-space z (farthest first)
  kBinSortFrontToBack = 2,  // descending eye-space z (nearest first)
  kBinSortNone = 3,         // order of insertion
  kBinSortDropped = 4,      // shapes filed here are discarded
};

// The kind of display list the action builds: filtered (an XDisplayList)
// or unfiltered (an XUnfilteredDisplayList, which nothing fills).
enum DisplayListTypeEnum : uint32_t {
  kDisplayListFiltered = 0,
  kDisplayListUnfiltered = 1,
};

class IXCullSortAction : public IXAction {
 public:
  // Type 0: makes the display list's entry array writable with room for
  // 2 * count entries (old entries discarded); type 1: nothing. Returns 0.
  virtual ZRESULT Initialize(unsigned count) = 0;
  // The camera of the scenes applied next; only index 0 exists.
  virtual ZRESULT SetCamera(IXCamera* pCamera, unsigned index) = 0;
  virtual IXCamera* GetCamera(unsigned index) = 0;
  // A change of type replaces the display list with a fresh one.
  virtual ZRESULT SetDisplayListType(DisplayListTypeEnum type) = 0;
  // Reports the filtered type, the only one the engine builds.
  virtual DisplayListTypeEnum GetDisplayListType() = 0;
  // The display list; after a walk it is sorted and built first.
  virtual XContainer* GetResult() = 0;
  // Starts a new frame: empty bins, pools rewound.
  virtual ZRESULT Reset() = 0;
  // Resizes the bins (new ones by key) and the callback slots.
  virtual ZRESULT SetBinCount(unsigned count) = 0;
  virtual unsigned GetBinCount() = 0;
  virtual ZRESULT SetBinSortMode(unsigned bin, BinSortEnum mode) = 0;
  virtual BinSortEnum GetBinSortMode(unsigned bin) = 0;
  virtual ZRESULT SetDefaultBin(GeomClassEnum geomClass, unsigned bin) = 0;
  virtual ZRESULT SetCullMode(bool bCull) = 0;
  virtual bool GetCullMode() = 0;
  virtual unsigned GetDefaultBin(GeomClassEnum geomClass) = 0;
  virtual ZRESULT SetTime(float time) = 0;
  virtual float GetTime() = 0;
  // Scene functions placed before and after a bin's shapes (a reference is
  // kept; null clears the slot).
  virtual ZRESULT SetScenePrepCallback(unsigned bin, XSceneFunc* pFunc) = 0;
  virtual ZRESULT SetSceneCleanupCallback(unsigned bin, XSceneFunc* pFunc) = 0;
  // The frustum test of one bound: 0 outside, 2 wholly inside.
  virtual int32_t Contains(const XBoundSphere* pBounds) = 0;

 protected:
  ~IXCullSortAction() = default;
};
