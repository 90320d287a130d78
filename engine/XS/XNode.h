// The base of everything that can hang in a scene graph: a name and a
// bounding sphere that covers the node and everything below it. The bound
// action keeps the sphere up to date unless the node's bound mode says
// otherwise.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XMath/XBoundSphere.h"

ZYM_DECLARE_CLASS(XNode);

// How a bounding volume is kept: fixed, recomputed from the children, or
// left out of the bounds.
enum UpdateMode : uint32_t {
  kUpdateModeStatic = 0,
  kUpdateModeDynamic = 1,
  kUpdateModeIgnore = 2,
};
ZYM_DECLARE_SUBTYPE(UpdateMode);
// The sub-type of fields that reference a node.
ZYM_DECLARE_SUBTYPE(XNode);

class XNode : public XContainer {
  ZYM_CONTAINER(XNode);

 public:
  explicit XNode(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XBoundSphere& GetBounds() const { return m_Bounds; }
  void SetBounds(const XBoundSphere& bounds) { m_Bounds = bounds; }
  UpdateMode GetBoundMode() const { return m_eBoundMode; }
  void SetBoundMode(UpdateMode mode) { m_eBoundMode = mode; }
  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }

 private:
  XBoundSphere m_Bounds = XBoundSphere::Empty;
  UpdateMode m_eBoundMode = kUpdateModeDynamic;
  XString m_Name;
};
