/*
 * Rebuilds a transform's matrix from its parts when it is marked changed. ZymUpdateTransform picks
 * one of three builders by the object's class; each gets its rotations from RotationOf, which
 * wraps ZymBuildRotationMatrix, and fills a local matrix that is stored at the end. Vectors are
 * rows, so the leftmost factor of a product acts first: Pre calls add a step before the existing
 * ones, Post calls a step after them.
 */
#include "XS/XTransform.h"

#include "XCtr/XContainerFields.h"
#include "XMath/FastTrig.h"
#include "XS/XJointTransform.h"
#include "XS/XPivotTransform.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_ENUM_SUBTYPE(RotateOrder, "kRotateOrderXYZ", "kRotateOrderYZX", "kRotateOrderZXY", "kRotateOrderXZY",
                        "kRotateOrderYXZ", "kRotateOrderZYX");

ZYM_DEFINE_CONTAINER(XTransform, XMatrix, XS, 0, 0x6FBF0008, 0x51C8, 0x4407, 0x9BA0, 0x00864B1A0A8E);
ZYM_CONTAINER_FIELDS(XTransform,
                     ZYM_FIELD(Translate, m_Translate, XSFVector3fDescriptor, 0x08, nullptr, GetTranslate,
                               SetTranslate),
                     ZYM_FIELD(Rotate, m_Rotate, XSFVector3fDescriptor, 0x08, nullptr, GetRotate, SetRotate),
                     ZYM_FIELD(Scale, m_Scale, XSFVector3fDescriptor, 0x08, nullptr, GetScale, SetScale),
                     ZYM_FIELD(RotateOrder, m_eRotateOrder, XSFEnumDescriptor, 0x08, nullptr, GetRotateOrder,
                               SetRotateOrder, kRotateOrderXYZ, &g_SubType_RotateOrder));

void ZymBuildRotationMatrix(const XVector3* pAngles, RotateOrder order, XMatrix3& out) {
  float sx, cx, sy, cy, sz, cz;
  FastTrig::SinCos0(pAngles->x, sx, cx);
  FastTrig::SinCos0(pAngles->y, sy, cy);
  FastTrig::SinCos0(pAngles->z, sz, cz);
  // Right-handed rotations about each axis for row vectors.
  const XMatrix3 rx = {1.0f, 0.0f, 0.0f, 0.0f, cx, sx, 0.0f, -sx, cx};
  // Row n is the image of axis n, which makes the signs easy to check: 90 degrees about y gives a
  // third row of (1, 0, 0), so z turns to x.
  const XMatrix3 ry = {cy, 0.0f, -sy, 0.0f, 1.0f, 0.0f, sy, 0.0f, cy};
  const XMatrix3 rz = {cz, sz, 0.0f, -sz, cz, 0.0f, 0.0f, 0.0f, 1.0f};
  const XMatrix3* first;
  const XMatrix3* second;
  const XMatrix3* third;
  switch (order) {
    case kRotateOrderXYZ:
      first = &rx, second = &ry, third = &rz;
      break;
    case kRotateOrderYZX:
      first = &ry, second = &rz, third = &rx;
      break;
    case kRotateOrderZXY:
      first = &rz, second = &rx, third = &ry;
      break;
    case kRotateOrderXZY:
      first = &rx, second = &rz, third = &ry;
      break;
    case kRotateOrderYXZ:
      first = &ry, second = &rx, third = &rz;
      break;
    case kRotateOrderZYX:
      first = &rz, second = &ry, third = &rx;
      break;
    default:
      return;
  }
  XMatrix3 product;
  product.Multiply(*first, *second);
  out.Multiply(product, *third);
}

namespace {

// The rotation of the angles in the order; an order outside the
// enumeration gives the identity, so that a rebuilt matrix never keeps (and
// scales again) the rotation of an earlier build.
XMatrix3 RotationOf(const XVector3& angles, RotateOrder order) {
  XMatrix3 r = XMatrix3::Identity;
  ZymBuildRotationMatrix(&angles, order, r);
  return r;
}

// With scale (2, 1, 1), 90 degrees about z and translation (5, 0, 0), the point (1, 0, 0) goes to
// (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
void BuildPlain(const XTransform* p, XMatrix43& m) {
  static_cast<XMatrix3&>(m) = RotationOf(p->GetRotate(), p->GetRotateOrder());
  const XVector3& s = p->GetScale();
  m.PreScale(s.x, s.y, s.z);
  const XVector3& t = p->GetTranslate();
  m.m41 = t.x, m.m42 = t.y, m.m43 = t.z;
}

void BuildPivot(const XPivotTransform* p, XMatrix43& m) {
  static_cast<XMatrix3&>(m) = RotationOf(p->GetRotate(), p->GetRotateOrder());
  // The translations below add to this row, so it has to start at zero.
  m.m41 = m.m42 = m.m43 = 0.0f;
  // Rotation about the pivot: T(-pivot) * R * T(+pivot).
  const XVector3& pivot = p->GetRotatePivot();
  m.PreTranslate(-pivot.x, -pivot.y, -pivot.z);
  m.PostTranslate(pivot.x, pivot.y, pivot.z);
  // Then the scale, which applies to the whole of that, translation row
  // included.
  const XVector3& s = p->GetScale();
  m.PostScale(s.x, s.y, s.z);
  // The row holds the pivot correction at this point. For pivot (1, 0, 0) and 90 degrees about z
  // it is (1, -1, 0), and scale 2 makes it (2, -2, 0). The pivot point therefore ends at
  // RotatePivot * Scale + Translate, not at its old place.
  m.m41 *= s.x, m.m42 *= s.y, m.m43 *= s.z;
  const XVector3& t = p->GetTranslate();
  m.PostTranslate(t.x, t.y, t.z);
}

void BuildJoint(const XJointTransform* p, XMatrix43& m) {
  // RotateOrder governs only the Rotate angles; the axis and orientation angles are fixed to XYZ.
  const XMatrix3 axis = RotationOf(p->GetRotateAxis(), kRotateOrderXYZ);
  const XMatrix3 rotate = RotationOf(p->GetRotate(), p->GetRotateOrder());
  const XMatrix3 orient = RotationOf(p->GetJointOrientation(), kRotateOrderXYZ);
  XMatrix3 r;
  r.Multiply(axis, rotate);
  static_cast<XMatrix3&>(m).Multiply(r, orient);
  const XVector3& s = p->GetScale();
  m.PreScale(s.x, s.y, s.z);
  const XVector3& t = p->GetTranslate();
  m.m41 = t.x, m.m42 = t.y, m.m43 = t.z;
}

}  // namespace

void ZymUpdateTransform(XTransform* pTransform) {
  if (!pTransform->IsChanged()) return;
  // Clearing only this bit keeps the other container flags, and later calls return early until a
  // setter marks the transform again.
  pTransform->SetContainerFlags(pTransform->GetContainerFlags() & ~kContainerFlag_Changed);
  XMatrix43 m;
  ZymClass* pClass = pTransform->GetClass();
  // The casts are valid only behind these class tests. A class derived from neither type gets the
  // plain rule.
  if (pClass->IsA(&XJointTransform::c_class))
    BuildJoint(static_cast<XJointTransform*>(pTransform), m);
  else if (pClass->IsA(&XPivotTransform::c_class))
    BuildPivot(static_cast<XPivotTransform*>(pTransform), m);
  else
    BuildPlain(pTransform, m);
  // The builders have to write all twelve elements, since m is handed to them without values set
  // here.
  pTransform->SetMatrix(m);
}
