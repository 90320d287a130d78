/*
 * Implements the base object of the container classes: its class object, creation, serialization
 * and copying. The class object supplies the field descriptors, and Write, Read and Clone go
 * through them instead of naming members, so a subclass gets all three from its descriptors. Write
 * and Read have to agree on one record layout: tag, internal flags, user flags, dynamic field
 * count, then the fields from the most derived class down to the bases. CreateClone makes an
 * instance through the class object and hands it to Clone.
 */
#include "XCtr/XContainer.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XContainer);

ZYM_DEFINE_GUID(CLSID_XContainer, 0x5E1CD446, 0x48A3, 0x44FE, 0xA55A, 0xE247B8F5E713);

const TypeInfoData XContainer::c_typeinfodata = {
    "XContainer", 0, (uint16_t)sizeof(XContainer), &CLSID_XContainer, &g_XCtrUnit, (uint8_t)alignof(XContainer), 0};
XContainerClass XContainer::c_class(&XContainer::c_typeinfodata, &XContainer::c_class, &XContainer::CreateInstance_,
                                    kCategory_Container, &XContainer::InitClass);

ZymClass* XContainer_GetRegistrationClass() { return &XContainer::c_class; }

ZYM_INTERFACE_MAP(XContainer, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

namespace {

const uint8_t kContainerTag[4] = {'C', 'T', 'N', 'R'};

// The classes whose fields a record holds, most derived first: the
// container's class and its bases below XContainer.
template <class Fn>
ZRESULT ForEachRecordField(XContainerClass* pClass, Fn fn) {
  // The walk ends before XContainer itself, so descriptors registered on XContainer would not be
  // part of a record.
  for (XContainerClass* c = pClass; c && c != &XContainer::c_class; c = c->GetContainerBase()) {
    for (uint32_t i = 0; i < c->GetFieldCount(); ++i) {
      ZRESULT r = fn(c->GetFieldDescriptor(i));
      // The first failure ends the whole walk, not just the current class.
      if (r < 0) return r;
    }
  }
  return ZYM_OK;
}

}  // namespace

XContainer::XContainer(uint32_t containerId) {
  m_nWord2 = (uint16_t)containerId;
  m_nDxWord = 0;
  SetFlagsByte(kContainerFlag_Changed);
}

XContainer::~XContainer() = default;

IUnknown* XContainer::CreateInstance_() {
  XContainer* p = ZymCreate<XContainer>(XContainer::c_class.GetId());
  return p ? p->GetUnknown() : nullptr;
}

ZRESULT XContainer::InitClass(ZymClass* pClass) {
  XContainerClass::OnClassInit(pClass);
  return ZYM_OK;
}

ZRESULT XContainer::QueryInterface(const _GUID& iid, void** ppv) {
  return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv);
}

XContainerClass* XContainer::GetContainerClass() const {
  ZymClass* pClass = const_cast<XContainer*>(this)->GetClass();
  // The downcast below is valid only when the class object is itself an instance of
  // XContainerClass.
  ZYM_ASSERT(pClass->GetClass() == &XContainerClass::c_class);
  return static_cast<XContainerClass*>(pClass);
}

ZRESULT XContainer::Write(IXObjectOutputStream* pStream) {
  // Every field is written even when one is refused (the XML archive has no
  // form for 64-bit values), so that the rest of the record is complete; the
  // first failure is returned.
  ZRESULT result = ZYM_OK;
  auto note = [&result](ZRESULT r) {
    if (r < 0 && result >= 0) result = r;
  };
  note(pStream->WriteObjectTag(kContainerTag, sizeof(kContainerTag), "Tag"));
  uint8_t flags = GetContainerFlags() & kContainerFlag_Persistent;
  note(pStream->Write(flags, "InternalFlags", flags == 0));
  note(pStream->Write((uint8_t)0, "UserFlags", true));
  note(pStream->Write((uint8_t)0, "DxFieldCount", true));
  // Same order as ForEachRecordField, which Read uses; written out here because that helper stops
  // at the first failure. Changing one order without the other makes records unreadable.
  for (XContainerClass* c = GetContainerClass(); c && c != &XContainer::c_class; c = c->GetContainerBase())
    for (uint32_t i = 0; i < c->GetFieldCount(); ++i)
      note(c->GetFieldDescriptor(i)->XFieldDescriptor::Write(pStream, this));
  return result;
}

ZRESULT XContainer::Read(IXObjectInputStream* pStream) {
  if (pStream->ReadObjectTag(kContainerTag, sizeof(kContainerTag), "Tag") < 0) {
    XTextStream& error = g_Global_LogContext.Error();
    error << "*** Could not read container ****"
          << "\r\n";
    error << "The storage layout of the container has most likely been changed."
          << "\r\n";
    return ZYM_E_FAIL;
  }
  uint8_t flags = GetContainerFlags();
  ZRESULT r = pStream->Read(flags, "InternalFlags");
  if (r < 0) return r;
  // Persistent bits come from the record, the others stay as they are in this object. With a mask
  // of 0x0F, for example, stored 0x35 and current 0xC2 would give 0xC5.
  SetContainerFlags(
      (uint8_t)((flags & kContainerFlag_Persistent) | (GetContainerFlags() & ~kContainerFlag_Persistent)));
  // Read only to move past it in the stream; the value is dropped.
  uint8_t userFlags = 0;
  r = pStream->Read(userFlags, "UserFlags");
  if (r < 0) return r;
  uint8_t dxFieldCount = 0;
  r = pStream->Read(dxFieldCount, "DxFieldCount");
  if (r < 0) return r;
  if (dxFieldCount != 0) {
    // Dynamic fields are never written by containers; what follows cannot
    // be read.
    g_Global_LogContext.Error().PrintF("*** Container record of class %s holds %u dynamic fields ****\r\n",
                                       GetClass()->GetName(), (unsigned)dxFieldCount);
    return ZYM_E_FAIL;
  }
  // A failure here leaves the container partly read: the flags and the earlier fields already hold
  // the new values.
  r = ForEachRecordField(GetContainerClass(),
                         [&](const XFieldDescriptor* d) { return d->XFieldDescriptor::Read(pStream, this); });
  // Any non-negative result is reported as ZYM_OK.
  return r < 0 ? r : ZYM_OK;
}

void XContainer::Clone(const XContainer* pSource) {
  ZYM_ASSERT(pSource != nullptr);
  XContainerClass* pClass = GetContainerClass();
  // The descriptors of one class are applied to both objects, so a source of a subclass is refused
  // too.
  ZYM_ASSERT(pSource->GetContainerClass() == pClass);
  // Counts down: three fields are visited as 2, 1, 0, and with none the body never runs.
  for (uint32_t i = pClass->GetEnumFieldCount(); i-- > 0;) {
    const XFieldDescriptor* d = pClass->GetEnumField(i);
    if (!d->IsObsolete()) d->CopyField(this, pSource, d);
  }
  SetContainerFlags((uint8_t)((pSource->GetContainerFlags() & kContainerFlag_Persistent) |
                              (GetContainerFlags() & ~kContainerFlag_Persistent)));
}

XContainer* XContainer::CreateClone() const {
  XContainerClass* pClass = GetContainerClass();
  // Creating through the class object gives the clone the source's exact class, as Clone requires.
  XContainer* pClone = ZymFromPrimaryInterface<XContainer>(pClass->_CreateInstance());
  ZYM_ASSERT(pClone != nullptr);
  pClone->Clone(this);
  return pClone;
}
