// The interface of every graphical resource descriptor: the loaded, named,
// serialisable definition of one resource, from which pooled instances are
// made. XBaseResourceDescriptor fixes the common behaviour.
#pragma once

#include <cstdint>

#include "XBase/IXSerializable.h"
#include "XBase/ZymPtr.h"

class IXResourceInstance;

ZYM_DECLARE_GUID(IID_IXBaseResourceDescriptor);

// The resource types; kResourceDescriptorType_Base is the base descriptor's
// own type and has no instances.
enum ResourceDescriptorTypeEnum : uint32_t {
  kResourceDescriptorType_Bitmap,
  kResourceDescriptorType_Mesh,
  kResourceDescriptorType_Custom,
  kResourceDescriptorType_SpriteSet,
  kResourceDescriptorType_ParticleSet,
  kResourceDescriptorType_Text,
  kResourceDescriptorType_Null,
  kResourceDescriptorType_Base,
};

class IXBaseResourceDescriptor : public IXSerializable {
 public:
  // Takes over the run-time state of the descriptor already known under
  // this name when a section bundle supplies a fresh copy.
  virtual ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) = 0;
  virtual ResourceDescriptorTypeEnum GetType() = 0;
  virtual const char* GetTypeName() = 0;
  // The resource name, the same text as GetResourceID.
  virtual const char* GetName() = 0;
  // Makes the resource usable and translates its scene position into the
  // registered scene number.
  virtual ZRESULT Load() = 0;
  // Called once every descriptor of the same bundle has loaded.
  virtual ZRESULT PostLoad() = 0;
  virtual ZRESULT UnLoad() = 0;
  // Takes an instance from the type's pool into the scene (255: the
  // descriptor's own scene); out holds the first reference.
  virtual ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) = 0;
  // Gives an instance back to the pool (called from its final release).
  virtual ZRESULT DeleteInstance(IXResourceInstance* pInstance) = 0;
  virtual bool IsLoaded() = 0;
  virtual const char* GetResourceID() = 0;
  virtual uint8_t& GetSectionID() = 0;
  virtual uint8_t GetSceneIndex() = 0;
  // The number of live instances (15 bits).
  virtual uint16_t GetInstanceCount() = 0;
  // The pool index of the first live instance of this descriptor, or -1.
  virtual int GetFirstInstance() = 0;
  // The live instance at index, after moving index on to the next live
  // instance of this descriptor in pool order (-1 after the last); a
  // negative index yields null.
  virtual IXResourceInstance* GetNextInstance(int& index) = 0;

 protected:
  ~IXBaseResourceDescriptor() = default;
};
