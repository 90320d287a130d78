// The interface of a graphical resource instance: one use of a resource,
// placed in a scene and taken from its type's pool. Counting is 14 bits
// wide: AddRef and Release return the new count, and the last Release
// gives the instance back to its pool instead of deleting it. Instances
// attach to other instances as children and take their matrices from them.
#pragma once

#include <cstdint>

#include "XBase/IUnknown.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"

class IXBaseResourceDescriptor;
class XTextStream;

class IXResourceInstance : public IUnknown {
 public:
  virtual ZRESULT SetParent(IXResourceInstance* pParent) = 0;
  virtual IXResourceInstance* GetParent() = 0;
  virtual bool GetAttached() = 0;
  virtual bool GetRealtime() = 0;
  virtual uint32_t GetResourceType() = 0;
  virtual const char* GetResourceTypeName() = 0;
  // Builds the instance for the descriptor in the scene.
  virtual ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) = 0;
  // Advances the instance by the time in seconds.
  virtual ZRESULT Update(float seconds) = 0;
  // The descriptor's section.
  virtual uint8_t GetSectionID() = 0;
  virtual ZRESULT SetInstanceIndex(uint16_t index) = 0;
  virtual uint16_t GetInstanceIndex() = 0;
  virtual uint8_t GetSceneIndex() = 0;
  // Not add-referenced.
  virtual IXBaseResourceDescriptor* GetDescriptor() = 0;
  virtual void FreeDescriptor() = 0;
  virtual ZRESULT StreamCreateStack(XTextStream& stream) = 0;
  // Bit 0: children inherit the translation, bit 1 the rotation, bit 2
  // the scale.
  virtual ZRESULT SetAccumulationFlags(uint8_t flags) = 0;
  virtual ZRESULT SetPosition(const XVector3& v, bool bForce) = 0;
  virtual ZRESULT SetOrientation(const XVector3& v, bool bForce) = 0;
  virtual ZRESULT SetScale(const XVector3& v, bool bForce) = 0;
  virtual ZRESULT SetVisibility(bool bVisible) = 0;
  virtual ZRESULT AppendChild(IXResourceInstance* pChild, const char* pNodeName) = 0;
  virtual ZRESULT RemoveChild(IXResourceInstance* pChild) = 0;
  virtual const XVector3& GetPosition() = 0;
  virtual const XVector3& GetOrientation() = 0;
  virtual const XVector3& GetScale() = 0;
  virtual bool GetVisibility() = 0;
  virtual IXResourceInstance* GetChild(unsigned index) = 0;
  virtual unsigned GetNumChildren() = 0;
  // The world matrix: the local matrix times the matrix handed down by the
  // parent while attached.
  virtual ZRESULT GetAccumulatedMatrix(XMatrix43& out) = 0;
  // Stores the matrix handed down by the parent.
  virtual ZRESULT SetCumulativeMatrix(const XMatrix43& m) = 0;

 protected:
  ~IXResourceInstance() = default;
};
