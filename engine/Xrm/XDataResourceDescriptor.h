// The data resource descriptors: the base that keeps a value's details,
// section, reference count and hook list, and the eight kinds of value
// (int, uint, float, vector, string, container, string table, colour).
// Each kind holds its value in a details object of its own details class.
#pragma once

#include <cstring>

#include "XBase/ZymPtr.h"
#include "XS/IXCompareGraphsAction.h"
#include "XS/XStringTable.h"
#include "Xrm/IXDataResourceDescriptor.h"
#include "Xrm/UpdateHookInfo.h"
#include "Xrm/XResourceDetails.h"

class XDataResourceDescriptor;

// An open edit of a container resource's value: the hooks of the edited
// resource are notified when the edit moves to another resource or ends.
class DataAccessInfo {
 public:
  DataAccessInfo() = default;
  ~DataAccessInfo() { SetDescriptor(nullptr); }
  DataAccessInfo(const DataAccessInfo&) = delete;
  DataAccessInfo& operator=(const DataAccessInfo&) = delete;

  // When d differs from the current descriptor, the current one (if any) is
  // notified and dropped; then d becomes current.
  void SetDescriptor(XDataResourceDescriptor* d);
  XDataResourceDescriptor* GetDescriptor() const { return m_pDescriptor; }

 private:
  XDataResourceDescriptor* m_pDescriptor = nullptr;
  uint32_t m_nWord = 0;
};

class XDataResourceDescriptor : public IXDataResourceDescriptor {
 public:
  static const char* const c_pResourceTypeNames[kDataResourceType_Undefined + 1];

  // Answers no interface.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return ++m_nRefCount; }
  uint32_t Release() override;
  void OnFinalRelease() override { delete this; }
  const char* GetResourceTypeName() override;
  const char* GetResourceID() override;
  uint8_t GetSection() override { return m_nSection; }
  uint32_t GetFlags() override;
  void SetResourceID(const char* pName) override;
  void SetSection(uint8_t section) override { m_nSection = section; }
  void SetFlags(uint32_t flags) override;
  ZRESULT AddUpdateHook(UpdateHookInfo* pHook) override;
  ZRESULT RemoveUpdateHook(UpdateHookInfo* pHook) override;
  int32_t NotifyChanges() override;
  XResourceDetails* GetResourceDetails() override { return m_pDetails.Get(); }

  UpdateHookInfo* GetFirstHook() const { return m_pFirstHook; }
  uint32_t GetRefCount() const { return m_nRefCount; }

 protected:
  // The details: a new object of the given details class.
  explicit XDataResourceDescriptor(const ZymClass& detailsClass);
  // Destroying a descriptor with hooks or references left is an invariant
  // violation.
  virtual ~XDataResourceDescriptor();
  // The details, which must be of the given class or derived from it.
  XResourceDetails* CheckedDetails(const ZymClass& detailsClass) const;

  ZymPtr<XResourceDetails> m_pDetails;
  uint8_t m_nSection = 0;
  UpdateHookInfo* m_pFirstHook = nullptr;
  uint32_t m_nRefCount = 0;
};

// The kinds with a plain value: equality by value, then the hooks.
template <class Details, class Value, DataResourceTypeEnum Kind>
class XPlainDataResource : public XDataResourceDescriptor {
 public:
  XPlainDataResource() : XDataResourceDescriptor(Details::c_class) {}
  DataResourceTypeEnum GetResourceType() override { return Kind; }
  const Value& GetData() const { return Details_()->Value(); }
  // 1 and nothing changed when equal, else the value is stored, the hooks
  // are called and the status is 0.
  int32_t SetData(const Value& value) {
    Value& stored = Details_()->Value();
    if (Same(stored, value)) return 1;
    stored = value;
    NotifyChanges();
    return 0;
  }

 private:
  Details* Details_() const { return static_cast<Details*>(CheckedDetails(Details::c_class)); }
  static bool Same(const Value& a, const Value& b) {
    if constexpr (std::is_same_v<Value, XVector3>) {
      // Component by component as raw words.
      return std::memcmp(&a, &b, sizeof(XVector3)) == 0;
    } else if constexpr (std::is_same_v<Value, XColor4ub>) {
      return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    } else {
      return a == b;
    }
  }
};

class XIntResource : public XPlainDataResource<XIntResourceDetails, int32_t, kDataResourceType_Int32> {};
class XUintResource : public XPlainDataResource<XUintResourceDetails, uint32_t, kDataResourceType_Uint32> {};
class XFloatResource : public XPlainDataResource<XFloatResourceDetails, float, kDataResourceType_Float32> {};
class XVectorResource : public XPlainDataResource<XVectorResourceDetails, XVector3, kDataResourceType_Vector> {};
class XColorResource : public XPlainDataResource<XColorResourceDetails, XColor4ub, kDataResourceType_Color> {};

class XStringResource : public XDataResourceDescriptor {
 public:
  XStringResource() : XDataResourceDescriptor(XStringResourceDetails::c_class) {}
  DataResourceTypeEnum GetResourceType() override { return kDataResourceType_String; }
  const XString& GetData() const;
  // Equal texts: 1. Otherwise stores the text (null as empty), calls the
  // hooks, 0.
  int32_t SetData(const char* pText);
};

class XContainerResource : public XDataResourceDescriptor {
 public:
  // Shared by every container resource; made by the first, dropped by the
  // last.
  static IXCompareGraphsAction* c_pCompareAction;

  XContainerResource();
  ~XContainerResource() override;
  DataResourceTypeEnum GetResourceType() override { return kDataResourceType_Container; }
  // The container, or null.
  XContainer* GetData() const;
  // The same pointer: 1. A graph equal to the stored one: 1. Otherwise a
  // clone of it (null: none) becomes the value and the hooks are called; 0.
  int32_t SetData(XContainer* pContainer);
  // A new object of the class becomes the value (0); 0x80004005 when the
  // class does not make a container.
  ZRESULT Create(const _GUID& clsid);
  // The value becomes null.
  void Delete();
  // The value becomes the given object itself.
  void SetContainer(XContainer* pContainer);
  // Starts an edit on the record and returns the container to change in
  // place.
  XContainer* EditData(DataAccessInfo& access);

 private:
  static uint32_t c_nInstances;
};

class XStringTableResource : public XDataResourceDescriptor {
 public:
  static IXCompareGraphsAction* c_pCompareAction;

  XStringTableResource();
  ~XStringTableResource() override;
  DataResourceTypeEnum GetResourceType() override { return kDataResourceType_StringTable; }
  XStringTable* GetData() const;
  // See the class comment in the source: 1 when nothing changed, else the
  // last negative hook result or 0.
  int32_t SetData(XStringTable* const& pTable);

 private:
  static uint32_t c_nInstances;
};

// The resource type name of a kind ("Undefined" for kinds out of range).
const char* DataResourceTypeName(uint32_t kind);
