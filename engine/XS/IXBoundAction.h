// The interface of the bound action: the graph-filter action operations,
// then the freeze mode, the current volume (a sphere and a box kept in
// step) and whether an incoming volume propagates into the nodes walked.
#pragma once

#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XMatrix43.h"
#include "XS/IXGraphFilterAction.h"

ZYM_DECLARE_GUID(IID_IXBoundAction);

class IXBoundAction : public IXGraphFilterAction {
 public:
  // Bits of the freeze mode: what the walk freezes (bound mode set to
  // static) once it has computed its volume.
  enum : uint32_t {
    kFreezeGeometry = 0x01,
    kFreezeShapes = 0x02,
    kFreezeInteriorNodes = 0x08,
  };

  virtual ZRESULT SetFreezeMode(unsigned mode) = 0;
  virtual unsigned GetFreezeMode() = 0;
  // The current sphere.
  virtual const XBoundSphere* GetSphere() = 0;
  // Stores the sphere and sets the box to the box round it.
  virtual ZRESULT SetSphere(const XBoundSphere* pSphere) = 0;
  // The current box.
  virtual const XBoundBox* GetBox() = 0;
  // Stores the box and sets the sphere to the sphere round it.
  virtual ZRESULT SetBox(const XBoundBox* pBox) = 0;
  // Sets the sphere to pSphere transformed by the matrix (pSphere may be
  // the action's own sphere); the box is left as it is.
  virtual ZRESULT TransformAndSetSphere(const XBoundSphere* pSphere, const XMatrix43* pMatrix) = 0;
  virtual ZRESULT SetPropagateVolume(bool bPropagate) = 0;

 protected:
  ~IXBoundAction() = default;
};
