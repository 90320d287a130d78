// The field-described form of one animation curve: its flags, infinity
// types and key values as a flat array of floats.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XSAnim/AnimChannel.h"

// Holds one curve as plain data behind accessors, without evaluating or checking it. Flags and
// infinity types are set by value, while the keys are reached through a reference to the array
// itself, so callers fill it in place.
ZYM_DECLARE_CLASS(XAnimChannel);
ZYM_DECLARE_SUBTYPE(XAnimChannel);
ZYM_DECLARE_SUBTYPE(InfinityType);

class XAnimChannel : public XContainer {
  ZYM_CONTAINER(XAnimChannel);

 public:
  explicit XAnimChannel(uint32_t id = c_class.GetId()) : XContainer(id) {}

  bool GetMustContribute() const { return m_bMustContribute; }
  void SetMustContribute(bool value) { m_bMustContribute = value; }
  bool GetIsWeighted() const { return m_bIsWeighted; }
  void SetIsWeighted(bool value) { m_bIsWeighted = value; }
  bool GetIsStatic() const { return m_bIsStatic; }
  void SetIsStatic(bool value) { m_bIsStatic = value; }
  bool GetIsLinear() const { return m_bIsLinear; }
  void SetIsLinear(bool value) { m_bIsLinear = value; }
  InfinityType GetPreInfinity() const { return m_ePreInfinity; }
  void SetPreInfinity(InfinityType value) { m_ePreInfinity = value; }
  InfinityType GetPostInfinity() const { return m_ePostInfinity; }
  void SetPostInfinity(InfinityType value) { m_ePostInfinity = value; }
  ZymMF<float>& GetKeyArray() { return m_KeyArray; }
  const ZymMF<float>& GetKeyArray() const { return m_KeyArray; }

 private:
  bool m_bMustContribute = false;
  bool m_bIsWeighted = false;
  bool m_bIsStatic = false;
  bool m_bIsLinear = false;
  // Starts as invalid, so a curve whose type was never set can be told from one set to constant.
  InfinityType m_ePreInfinity = kInfinityInvalid;
  InfinityType m_ePostInfinity = kInfinityInvalid;
  // Nothing here records how many floats make one key, so writer and reader must agree on the
  // grouping.
  ZymMF<float> m_KeyArray;
};
