// A matrix core whose matrix is built from a translation, Euler rotation
// angles (radians, about x, y and z, applied in the rotation order) and a
// scale. Every setter of the parts sets the changed bit, and so does the
// constructor; the next traversal rebuilds Matrix from the parts
// (ZymUpdateTransform) and clears the bit. A matrix set directly therefore
// survives only while the bit is clear.
#pragma once

#include "XCtr/XFieldDescriptor.h"
#include "XMath/XMatrix3.h"
#include "XMath/XVector3.h"
#include "XS/XMatrix.h"

ZYM_DECLARE_CLASS(XTransform);

// The order in which the three axis rotations apply: XYZ rotates about x
// first, then y, then z.
enum RotateOrder : uint32_t {
  kRotateOrderXYZ = 0,
  kRotateOrderYZX = 1,
  kRotateOrderZXY = 2,
  kRotateOrderXZY = 3,
  kRotateOrderYXZ = 4,
  kRotateOrderZYX = 5,
};
ZYM_DECLARE_SUBTYPE(RotateOrder);

class XTransform : public XMatrix {
  ZYM_CONTAINER(XTransform);

 public:
  explicit XTransform(uint32_t id = c_class.GetId()) : XMatrix(id) { MarkChanged(); }

  const XVector3& GetTranslate() const { return m_Translate; }
  void SetTranslate(const XVector3& v) {
    m_Translate = v;
    MarkChanged();
  }
  const XVector3& GetRotate() const { return m_Rotate; }
  void SetRotate(const XVector3& v) {
    m_Rotate = v;
    MarkChanged();
  }
  const XVector3& GetScale() const { return m_Scale; }
  void SetScale(const XVector3& v) {
    m_Scale = v;
    MarkChanged();
  }
  RotateOrder GetRotateOrder() const { return m_eRotateOrder; }
  void SetRotateOrder(RotateOrder order) {
    m_eRotateOrder = order;
    MarkChanged();
  }

  bool IsChanged() const { return (GetContainerFlags() & kContainerFlag_Changed) != 0; }

 protected:
  void MarkChanged() { SetContainerFlags(GetContainerFlags() | kContainerFlag_Changed); }

 private:
  XVector3 m_Translate = {0.0f, 0.0f, 0.0f};
  XVector3 m_Rotate = {0.0f, 0.0f, 0.0f};
  XVector3 m_Scale = {1.0f, 1.0f, 1.0f};
  RotateOrder m_eRotateOrder = kRotateOrderXYZ;
};

// The rotation for row vectors (v' = v * out) from the angles about x, y
// and z in the given order, the axis applied first standing first in the
// product; sines and cosines come from FastTrig::SinCos0. An order above
// kRotateOrderZYX leaves out untouched.
void ZymBuildRotationMatrix(const XVector3* pAngles, RotateOrder order, XMatrix3& out);

// When the transform's changed bit is set: clears it and rebuilds Matrix by
// the rule of the transform's class.
// - XTransform (and XViewPlaneAlignTransform): the scale applied first,
//   then the rotation, then the translation: 3 x 3 = S * R, translation row
//   = Translate.
// - XPivotTransform: translate by -RotatePivot, rotate, translate by
//   +RotatePivot, scale, translate by Translate, in that order (ScalePivot
//   takes no part).
// - XJointTransform: 3 x 3 = S * R(RotateAxis, XYZ) * R(Rotate, RotateOrder)
//   * R(JointOrientation, XYZ), translation row = Translate.
// A rotation order outside the enumeration counts as no rotation.
void ZymUpdateTransform(XTransform* pTransform);
