// The instance of a mesh resource: a graph-based instance whose root group
// carries the instance's transform and, as its child, the model. A model
// that the instance changes per instance (animated, colour-overridden or
// with per-instance shaders) is cloned, sharing only what no instance
// changes; any other model is shared by all instances. Node transforms are
// queried through a proxy, the way the scene would place the node.
//
// Clips play through the clip scheduler, or, for a model with a complete
// paper-clip library, through a paper-clip player whose figure hangs under
// the root group ("paper mode"); the clip operations act on whichever the
// instance has. A colour-overridden model draws every geo-set with one
// constant colour of the instance's own.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XContainer.h"
#include "XCtr/ZymCtrArray.h"
#include "XMath/XColor4f.h"
#include "XMath/XMatrix43.h"
#include "XS/XConstColorSet.h"
#include "XSAnim/IXAnimClipLibrary.h"
#include "XSAnim/IXAnimInstance.h"
#include "XSAnim/IXAnimScheduler.h"
#include "XSAnim/IXPaperClipInstance.h"
#include "XSAnim/XPaperClipLibrary.h"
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
  // Takes the subtree out of its scene and gives the instance back to the
  // descriptor's pool.
  ZRESULT OnFinalRelease() override;

  // The accumulated matrix of the named node below the instance's root, as
  // the scene would place it. 0x80004005 for a null or unknown name; the
  // node's children are left as they were.
  ZRESULT QueryNodeTransform(const char* pName, XMatrix43& out);

  // Plays a clip. In paper mode the player shows the clip from its start
  // at the rate 1 / duration scale (delay, blend and manual weight unused,
  // id untouched). Otherwise the clip is scheduled (at the rate 1 / duration
  // scale, after the delay, cross-faded over the blend time) and id
  // receives the scheduler's id; 0x80004005 when the scheduler refuses the
  // clip. An instance not yet on the manager's update list goes on it and is
  // posed at once. The animation components of the mode must exist and the
  // clip must be below GetNumAnims.
  ZRESULT PlayAnim(unsigned int clip, unsigned int& id, float durationScale, float delay, float blend, bool bLoop,
                   bool bManualWeight);
  // The clip of that name; an unknown name sets id to 0xFFFFFFFF and fails.
  ZRESULT PlayAnim(const char* pName, unsigned int& id, float durationScale, float delay, float blend, bool bLoop,
                   bool bManualWeight);
  // Stops the clip of the id (in paper mode, the player's clip).
  ZRESULT StopAnim(unsigned int id);
  // Paper mode: the player's looping flag, 0. Otherwise the scheduled
  // clip's; 0x80004005 when the scheduler has no such clip.
  ZRESULT SetAnimLooping(unsigned int id, bool bLoop);
  // A clip is complete once it is neither playing nor waiting.
  bool QueryAnimComplete(unsigned int id);
  // Poses the clip by hand at the time: the paper player holds the clip's
  // frame there; the scheduler's animation instance holds the clip still at
  // that time with the weight. Puts the instance on the update list
  // without posing it at once.
  ZRESULT SetAnimTimeWeight(unsigned int clip, float time, float weight);
  // The clip of that name; 0x80004005 when no clip has the name.
  ZRESULT SetAnimTimeWeight(const char* pName, float time, float weight);
  // The clip's weight in the animation instance (nothing in paper mode);
  // puts the instance on the update list.
  ZRESULT SetAnimWeight(unsigned int clip, float weight);
  bool IsRegistered() const { return m_bRegistered; }

  // Clip queries on the paper-clip library in paper mode, else on the
  // model's clip library. GetAnimIndex: 0x80004005 without either library
  // (index untouched) or when no clip has the name (index 0); the first
  // clip of that exact name otherwise.
  ZRESULT GetAnimIndex(const char* pName, unsigned int& index);
  // The clip's name; the index must be below GetNumAnims.
  const char* GetAnimName(unsigned int index);
  // The clip count, 0 without a library.
  unsigned int GetNumAnims();
  // The clip's length in seconds. In paper mode an index beyond the clips
  // is logged and gives 0; otherwise it must be below GetNumAnims.
  float QueryAnimLength(unsigned int index);
  // The length of the clip of that name, which must exist (an unknown name
  // is logged before the trap).
  float QueryAnimLength(const char* pName);

  // The override colour (the model's colour-override flag must be set).
  ZRESULT SetColor(const XColor4f* pColor);
  const XColor4f* GetColor();
  XConstColorSet* GetColorSet() const { return m_pColorSet.Get(); }

  // The paper-clip figure. Outside paper mode GetPaperNodeID gives -1 (as
  // for a null or unknown name) and GetPaperNodeMatrix 0x80004005 (as for a
  // node index beyond the figure's nodes); the shader operations need
  // paper mode.
  int GetPaperNodeID(const char* pName);
  ZRESULT GetPaperNodeMatrix(unsigned int node, XMatrix43& out);
  XSimpleShader* GetPaperAnimShader();
  ZRESULT SetPaperAnimShader(XSimpleShader* pShader);
  bool IsPaperMode() const { return m_bPaperMode; }
  IXAnimInstance* GetAnimInstance() const { return m_pAnimInstance.Get(); }
  IXPaperClipInstance* GetPaperClipInstance() const { return m_pPaperClipInstance.Get(); }

  // Collects into the selector list the groups below pRoot whose core is
  // a child selector and whose name does not begin with "$".
  void InitializeChildSelectors(XNode* pRoot);
  // Action callback of the collection, bound to XGroup.
  static int32_t FindSelectorCallback(XActionBase* pAction, XContainer* pGroup);
  // Action callbacks of the colour override, bound to XGeoSet and
  // XInterleavedGeoSet: the geo-set takes the colour set being installed
  // and loses its constant flag.
  static int32_t ZymReplaceColorGeoSet(XActionBase* pAction, XContainer* pGeoSet);
  static int32_t ZymReplaceColorInterleavedGeoSet(XActionBase* pAction, XContainer* pGeoSet);
  uint32_t GetNumSelectors() const { return m_selectors.GetSize(); }
  XGroup* GetSelector(uint32_t i) const { return m_selectors.GetAt(i); }

  bool HasOwnCopy() const { return m_bOwnCopy; }
  float GetAnimClock() const { return m_fAnimClock; }

  // Clone predicate: whether a container of the model is copied for this
  // instance (pData is the instance).
  static bool AnimClonePredicate(XContainer* pContainer, bool bIncluded, void* pData);

 private:
  // The animation components of the current mode must exist.
  void AssertAnimComponents() const;
  // Puts the instance on the manager's update list; false when it was
  // already there.
  bool Register();
  // Installs the colour set in every geo-set below the root.
  void InstallColorSet(XNode* pRoot);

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
  ZymPtr<XConstColorSet> m_pColorSet;
  bool m_bPaperMode = false;
  ZymPtr<XPaperClipLibrary> m_pPaperClipLibrary;
  ZymPtr<IXPaperClipInstance> m_pPaperClipInstance;
};
