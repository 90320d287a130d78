// The resource details: small serialisable containers that hold the name,
// the flags and the value of one data resource. A data resource descriptor
// keeps its value in one of them, and a data bank is made of them.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"

ZYM_DECLARE_CLASS(XResourceDetails);
ZYM_DECLARE_CLASS(XIntResourceDetails);
ZYM_DECLARE_CLASS(XUintResourceDetails);
ZYM_DECLARE_CLASS(XStringResourceDetails);
ZYM_DECLARE_CLASS(XFloatResourceDetails);
ZYM_DECLARE_CLASS(XVectorResourceDetails);
ZYM_DECLARE_CLASS(XContainerResourceDetails);
ZYM_DECLARE_CLASS(XColorResourceDetails);

// The part every kind shares: the resource's name and its flags.
class XResourceDetails : public XContainer {
  ZYM_CONTAINER(XResourceDetails);

 public:
  explicit XResourceDetails(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }
  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }

 private:
  XString m_Name;
  uint32_t m_nFlags = 0;
};

// A 32-bit signed integer value.
class XIntResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XIntResourceDetails);

 public:
  explicit XIntResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  int32_t GetValue() const { return m_nValue; }
  void SetValue(int32_t value) { m_nValue = value; }
  int32_t& Value() { return m_nValue; }

 private:
  int32_t m_nValue = 0;
};

// A 32-bit unsigned integer value.
class XUintResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XUintResourceDetails);

 public:
  explicit XUintResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  uint32_t GetValue() const { return m_nValue; }
  void SetValue(uint32_t value) { m_nValue = value; }
  uint32_t& Value() { return m_nValue; }

 private:
  uint32_t m_nValue = 0;
};

// A string value.
class XStringResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XStringResourceDetails);

 public:
  explicit XStringResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  const XString& GetValue() const { return m_Value; }
  void SetValue(const XString& value) { m_Value = value; }
  XString& Value() { return m_Value; }

 private:
  XString m_Value;
};

// A 32-bit float value.
class XFloatResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XFloatResourceDetails);

 public:
  explicit XFloatResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  float GetValue() const { return m_fValue; }
  void SetValue(float value) { m_fValue = value; }
  float& Value() { return m_fValue; }

 private:
  float m_fValue = 0.0f;
};

// A vector of three floats.
class XVectorResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XVectorResourceDetails);

 public:
  explicit XVectorResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  const XVector3& GetValue() const { return m_Value; }
  void SetValue(const XVector3& value) { m_Value = value; }
  XVector3& Value() { return m_Value; }

 private:
  XVector3 m_Value = {0.0f, 0.0f, 0.0f};
};

// A counted reference to a container of any class (null when none).
class XContainerResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XContainerResourceDetails);

 public:
  explicit XContainerResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  ~XContainerResourceDetails() override;
  XContainer* GetValue() const { return m_pValue; }
  // Adds a reference to the new value, then releases the old one.
  void SetValue(XContainer* pValue);

 private:
  XContainer* m_pValue = nullptr;
};

// A colour of four bytes.
class XColorResourceDetails : public XResourceDetails {
  ZYM_CONTAINER(XColorResourceDetails);

 public:
  explicit XColorResourceDetails(uint32_t id = c_class.GetId()) : XResourceDetails(id) {}
  const XColor4ub& GetValue() const { return m_Value; }
  void SetValue(const XColor4ub& value) { m_Value = value; }
  XColor4ub& Value() { return m_Value; }

 private:
  XColor4ub m_Value = {0, 0, 0, 0};
};
