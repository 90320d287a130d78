// A field descriptor: describes one persistent field of a container class
// (its name, where it lives in the container, its value type, flags and
// attributes, how to get and set it) and copies, compares, prints, writes
// and reads that field for any container of the class. Each descriptor is
// built from a static field-info record when its class initialises and is
// owned by the class object.
#pragma once

#include "XBase/AttributeSpec.h"
#include "XBase/TypeInfo.h"

class XContainer;
class XContainerClass;
class XTextStream;
class IXObjectOutputStream;
class IXObjectInputStream;

// Field flags of the info records.
enum XFieldFlagBits : uint8_t {
  kFieldFlag_Array = 0x01,
  // Not written or read (run-time handles); still copied by Clone.
  kFieldFlag_Transient = 0x04,
  // Set on every field; not interpreted.
  kFieldFlag_Standard = 0x08,
  // Not written, not copied; read and discarded from older records.
  kFieldFlag_Obsolete = 0x20,
  // The bulk vertex, index, colour and pixel arrays (memory kind 2).
  kFieldFlag_BulkData = 0x40,
};

// The sub-type of a field: the referenced container class's name, or an
// enumeration's name and its null-terminated list of value names (the value
// of an enumeration is the index of its name).
struct XFieldSubType {
  const char* m_pName;
  uint32_t m_nReserved;
  const char* const* m_ppNames;
};

class XFieldDescriptor {
 public:
  // The static record of one field.
  struct FieldInfo {
    const char* m_pName;
    // Byte offset of the field's storage in the container (0 for obsolete
    // fields, which have no storage).
    uint16_t m_nOffset;
    // The field's index in the enumerated fields of its class.
    uint8_t m_nId;
    uint8_t m_nFlags;
    // The value type; for arrays the element type.
    TypeInfo* m_pType;
    const XFieldSubType* m_pSubType;
    // Null-terminated list of attributes, or null.
    const XBase::AttributeSpec* m_pAttributes;
  };

  XFieldDescriptor() = default;
  XFieldDescriptor(const XFieldDescriptor&) = delete;
  XFieldDescriptor& operator=(const XFieldDescriptor&) = delete;
  virtual ~XFieldDescriptor();

  // Copies the field of the source container (described by the source
  // descriptor) into the destination through this descriptor's setter.
  virtual ZRESULT CopyField(XContainer* pDest, const XContainer* pSource,
                            const XFieldDescriptor* pSourceDesc) const = 0;
  // 1 when the field's values are equal, else 0.
  virtual int32_t Compare(const XContainer* pA, const XContainer* pB) const = 0;
  // Sets the components named by the mask from float values (animation
  // channels).
  virtual void SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const = 0;
  // The field's text form (debugging output).
  virtual void Write(XTextStream& stream, const XContainer* pContainer) const = 0;
  // The value encodings of the container record.
  virtual ZRESULT DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const = 0;
  virtual ZRESULT DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const = 0;

  // Writes the field; 1 for a transient or obsolete field (nothing written).
  ZRESULT Write(IXObjectOutputStream* pStream, XContainer* pContainer) const;
  // Reads the field by the version rules of its declaring class: 1 when the
  // record of that version holds no such field (nothing read), else the
  // read's status. Obsolete fields of older records are read and
  // discarded.
  ZRESULT Read(IXObjectInputStream* pStream, XContainer* pContainer) const;

  void InitializeFromInfo(const FieldInfo* pInfo) { m_pInfo = pInfo; }
  // Fields of the value type (1 for anything but a value type).
  uint32_t GetCompositeElementCount() const;

  const FieldInfo* GetInfo() const { return m_pInfo; }
  const char* GetName() const { return m_pInfo->m_pName; }
  uint32_t GetOffset() const { return m_pInfo->m_nOffset; }
  uint32_t GetId() const { return m_pInfo->m_nId; }
  uint32_t GetFlags() const { return m_pInfo->m_nFlags; }
  TypeInfo* GetType() const { return m_pInfo->m_pType; }
  const XFieldSubType* GetSubType() const { return m_pInfo->m_pSubType; }
  const XBase::AttributeSpec* GetAttributes() const { return m_pInfo->m_pAttributes; }
  bool IsArray() const { return (GetFlags() & kFieldFlag_Array) != 0; }
  bool IsTransient() const { return (GetFlags() & kFieldFlag_Transient) != 0; }
  bool IsObsolete() const { return (GetFlags() & kFieldFlag_Obsolete) != 0; }
  // The enumeration's value names, or null.
  const char* const* GetEnumNames() const { return GetSubType() ? GetSubType()->m_ppNames : nullptr; }
  // The first attribute with the name, or null.
  const XBase::AttributeSpec* FindAttribute(const char* pName) const;

 protected:
  char* FieldAddress(XContainer* pContainer) const { return reinterpret_cast<char*>(pContainer) + m_pInfo->m_nOffset; }
  const char* FieldAddress(const XContainer* pContainer) const {
    return reinterpret_cast<const char*>(pContainer) + m_pInfo->m_nOffset;
  }

  const FieldInfo* m_pInfo = nullptr;
};

// Sub-type records, named g_SubType_<Name>.
#define ZYM_DECLARE_SUBTYPE(Name) extern const XFieldSubType g_SubType_##Name
// The sub-type of references to a container class.
#define ZYM_DEFINE_CONTAINER_SUBTYPE(Class) const XFieldSubType g_SubType_##Class = {#Class, 0, nullptr}
// The sub-type of an enumeration with its value names in value order:
//   ZYM_DEFINE_ENUM_SUBTYPE(UpdateMode, "kUpdateModeStatic", "kUpdateModeDynamic", "kUpdateModeIgnore");
#define ZYM_DEFINE_ENUM_SUBTYPE(Name, ...)                                  \
  static const char* const l_##Name##_EnumNames[] = {__VA_ARGS__, nullptr}; \
  const XFieldSubType g_SubType_##Name = {#Name, 0, l_##Name##_EnumNames}

// Attribute lists of versioned fields, named l_<Field>_AttributeSpecs: the
// field exists in records from the class version on ("Schema"), or only in
// records before it ("Obsolete").
#define ZYM_FIELD_ATTRIBUTE_FROM_VERSION_(Field, Attribute, Version)                                                  \
  static const XBase::AttributeArgument l_##Field##_##Attribute##Arguments[] = {{#Version, "FromVersion"},            \
                                                                                {nullptr, nullptr}};                  \
  static const XBase::AttributeSpec l_##Field##_AttributeSpecs[] = {{#Attribute, l_##Field##_##Attribute##Arguments}, \
                                                                    {nullptr, nullptr}}
#define ZYM_FIELD_SCHEMA(Field, Version) ZYM_FIELD_ATTRIBUTE_FROM_VERSION_(Field, Schema, Version)
#define ZYM_FIELD_OBSOLETE(Field, Version) ZYM_FIELD_ATTRIBUTE_FROM_VERSION_(Field, Obsolete, Version)
