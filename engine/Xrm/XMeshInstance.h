// The instance of a mesh resource: a graph-based instance whose root group
// carries the instance's transform and, as its child, the model. A model
// that the instance changes per instance (animated, colour-overridden or
// with per-instance shaders) is cloned, sharing only what no instance
// changes; any other model is shared by all instances. Node transforms are
// queried through a proxy, the way the scene would place the node.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XContainer.h"
#include "XCtr/ZymCtrArray.h"
#include "XMath/XMatrix43.h"
#include "XSAnim/IXAnimClipLibrary.h"
#include "XSAnim/IXAnimInstance.h"
#include "XSAnim/IXAnimScheduler.h"
#include "Xrm/XGraphBasedInstance.h"

class XMeshDescriptor;

class XMeshInstance : public XGraphBasedInstance {
 public:
  // Constructed mesh instances, and those currently created.
  static uint32_t c_uInstanceCount;
  static uint32_t c_uActiveInstanceCount;

  XMeshInstance() { ++c_uInstanceCount; }
  // The instance must be free.
  ~XMeshInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_Mesh; }
  const char* GetResourceTypeName() override { return "XMeshInstance"; }
  // Builds the root and its transform, shares or clones the model under it
  // and hangs the root in the scene's node.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  // Advances the animation clock (unless the root's internal flag 0x20
  // holds it) and brings the child instances' matrices up to date.
  ZRESULT Update(float seconds) override;
  uint8_t GetSectionID() override;
  // Takes the subtree out of its scene and gives the instance back to the
  // descriptor's pool.
  ZRESULT OnFinalRelease() override;

  // The accumulated matrix of the named node below the instance's root, as
  // the scene would place it. 0x80004005 for a null or unknown name; the
  // node's children are left as they were.
  ZRESULT QueryNodeTransform(const char* pName, XMatrix43& out);

  // Schedules a clip of the model's clip library (at the rate 1 / duration
  // scale, after the delay, cross-faded over the blend time); id receives
  // the scheduler's id. 0x80004005 when the scheduler refuses the clip. An
  // instance not yet on the manager's update list goes on it and is posed
  // at once. The model must have a clip library and the clip must exist.
  ZRESULT PlayAnim(unsigned int clip, unsigned int& id, float durationScale, float delay, float blend, bool bLoop,
                   bool bManualWeight);
  ZRESULT StopAnim(unsigned int id);
  // A clip is complete once it is neither playing nor waiting.
  bool QueryAnimComplete(unsigned int id);
  bool IsRegistered() const { return m_bRegistered; }

  // Clip queries on the model's clip library. GetAnimIndex: 0x80004005
  // without a library (index untouched) or when no clip has the name
  // (index 0); the first clip of that exact name otherwise.
  ZRESULT GetAnimIndex(const char* pName, unsigned int& index);
  // The clip's name; the index must be below GetNumAnims.
  const char* GetAnimName(unsigned int index);
  // The clip count, 0 without a clip library.
  unsigned int GetNumAnims();
  // The clip's length in seconds; the index must be below GetNumAnims.
  float QueryAnimLength(unsigned int index);

  // Collects into the selector list the groups below pRoot whose core is
  // a child selector and whose name does not begin with "$".
  void InitializeChildSelectors(XNode* pRoot);
  // Action callback of the collection, bound to XGroup.
  static int32_t FindSelectorCallback(XActionBase* pAction, XContainer* pGroup);
  uint32_t GetNumSelectors() const { return m_selectors.GetSize(); }
  XGroup* GetSelector(uint32_t i) const { return m_selectors.GetAt(i); }

  bool HasOwnCopy() const { return m_bOwnCopy; }
  float GetAnimClock() const { return m_fAnimClock; }

  // Clone predicate: whether a container of the model is copied for this
  // instance (pData is the instance).
  static bool AnimClonePredicate(XContainer* pContainer, bool bIncluded, void* pData);

 private:
  ZymCtrArray<XGroup> m_selectors;
  bool m_bOwnCopy = false;
  bool m_bColorOverride = false;
  bool m_bInstanceShaders = false;
  bool m_bAnimatedAlpha = false;
  bool m_bAnimatedColor = false;
  bool m_bAnimatedPlacement = false;
  float m_fAnimClock = 0.0f;
  bool m_bRegistered = false;
  ZymPtr<IXAnimClipLibrary> m_pClipLibrary;
  ZymPtr<IXAnimInstance> m_pAnimInstance;
  ZymPtr<IXAnimScheduler> m_pScheduler;
};
