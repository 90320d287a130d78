// The interface of an animation instance: one clip library bound to one
// scene-graph subtree, with a weight, time offset and time scale per clip,
// evaluated into the fields of the bound containers.
#pragma once

#include "XBase/IUnknown.h"

class IXAnimClipLibrary;
class IXSearchAction;
class XContainer;
class XNode;

ZYM_DECLARE_GUID(IID_IXAnimInstance);

// The playing state of one clip: its local time is time * scale + offset.
struct AnimInstanceClipState {
  float m_fWeight = 0.0f;
  float m_fOffset = 0.0f;
  float m_fScale = 1.0f;
};

class IXAnimInstance : public IXTypedObject {
 public:
  // Keeps the library and gives every clip the default state. Returns 0.
  virtual ZRESULT Initialize(IXAnimClipLibrary* pLibrary) = 0;
  virtual IXAnimClipLibrary* GetClipLibrary() = 0;
  // The search action Attach uses (one is created when none is set).
  virtual ZRESULT SetSearchAction(IXSearchAction* pAction) = 0;
  // Binds every attribute to the node its path names under the root.
  virtual ZRESULT Attach(XNode* pRoot) = 0;
  // Binds every attribute to the given node; no path is searched.
  virtual ZRESULT AttachToNode(XNode* pNode) = 0;
  // Evaluates every weighted clip at its local time, blends per attribute
  // and writes the bound fields.
  virtual ZRESULT Evaluate() = 0;
  // Writes the clip's last-key pose at full strength.
  virtual ZRESULT EvaluateAtEnd(unsigned int clip) = 0;
  virtual ZRESULT SetTime(float time) = 0;
  virtual float GetTime() = 0;
  // The indices below must be below the clip (or attribute) count.
  virtual const AnimInstanceClipState& GetClipState(unsigned int clip) = 0;
  virtual ZRESULT SetClipWeight(unsigned int clip, float weight) = 0;
  virtual ZRESULT SetClipOffsetScale(unsigned int clip, float offset, float scale) = 0;
  virtual XNode* GetRoot() = 0;
  virtual XContainer* GetAttributeContainer(unsigned int attribute) = 0;

 protected:
  ~IXAnimInstance() = default;
};
