// The interface of a playing paper-clip figure: one shape under a parent
// node whose vertices show the current frame of the current clip, with
// per-node modifiers (a rotation in the plane, an offset and a colour).
#pragma once

#include <cstdint>

#include "XBase/IUnknown.h"

class XColor4ubSet;
class XCoord3fSet;
class XGeoSet;
class XImage;
class XNode;
class XPaperClipLibrary;
class XSimpleShader;
class XTexCoord2fSet;
struct XMatrix43;

ZYM_DECLARE_GUID(IID_IXPaperClipInstance);

class IXPaperClipInstance : public IXTypedObject {
 public:
  // Builds the figure's shape under the parent and shows frame 0 of clip 0.
  virtual ZRESULT Initialize(XPaperClipLibrary* pLibrary, XNode* pParent) = 0;
  // Shows the frame of the current time, then advances the current time by
  // the clock's change since the previous call (times the time scale).
  virtual ZRESULT Update(float now) = 0;
  // The first node with the name, or -1.
  virtual int GetPaperNodeID(const char* pName) = 0;
  // The node's transform in the current frame, modifiers not included.
  virtual ZRESULT GetPaperNodeMatrix(int node, XMatrix43& matrix) = 0;
  virtual ZRESULT SetCurrentAnim(unsigned int clip, bool bLoop) = 0;
  virtual ZRESULT SetCurrentTime(float time) = 0;
  virtual ZRESULT SetTimeScale(float scale) = 0;
  // Whether Update advances the current time.
  virtual ZRESULT SetUpdateAnim(bool bAdvance) = 0;
  virtual ZRESULT SetAnimLooping(bool bLoop) = 0;
  virtual ZRESULT IsPlaying(bool& bPlaying) = 0;
  virtual ZRESULT StopAnim() = 0;
  virtual XGeoSet* GetIntGeoSet() = 0;
  virtual XCoord3fSet* GetCoordSet() = 0;
  virtual XTexCoord2fSet* GetTexCoordSet() = 0;
  virtual ZRESULT SetTexture(XImage* pImage) = 0;
  virtual XSimpleShader* GetShader() = 0;
  virtual ZRESULT SetShader(XSimpleShader* pShader) = 0;
  // Gives the node the modifier in the slot (below 8): a rotation by angle
  // (radians) in the plane, an offset and a vertex colour.
  virtual ZRESULT SetNodeModifier(int node, unsigned int slot, float x, float y, float angle, unsigned int colour) = 0;
  virtual ZRESULT RemoveAllModifiers() = 0;
  virtual XColor4ubSet* GetColorSet() = 0;

 protected:
  ~IXPaperClipInstance() = default;
};
