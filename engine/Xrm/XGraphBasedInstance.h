// The base of the instance classes whose drawing data is a scene-graph
// subtree of their own (mesh, text, custom, null and particle-set
// instances). The subtree's root is an XGroup with an XTransform core and
// hangs under the node of the instance's scene. The instance's position,
// orientation and scale become the transform's parts while it has neither
// parent nor children; otherwise the instance writes the whole matrix.
// Children attach at the root or at a named interior node of the subtree,
// where a proxy finds the node's world matrix through a scene. Hiding moves
// the subtree under a private selector that sends it to the invisible bin,
// or sets the skip bit of the root when the scene is unsorted.
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XS/XBinSelector.h"
#include "XS/XGatherSceneAction.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XProxy.h"
#include "XS/XScene.h"
#include "XS/XTransform.h"
#include "Xrm/XResourceInstance.h"

class XNode;
class XSceneCamera;

class XGraphBasedInstance : public XResourceInstance {
 public:
  // Creates the shared gather action with the first instance.
  XGraphBasedInstance();
  // Releases the shared gather action with the last instance.
  ~XGraphBasedInstance() override;

  // The base Create (its status unused); marks the vectors valid and
  // returns 0. The typed class then builds the root and hangs it in the
  // scene.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT SetPosition(const XVector3& v, bool bForce) override;
  ZRESULT SetOrientation(const XVector3& v, bool bForce) override;
  ZRESULT SetScale(const XVector3& v, bool bForce) override;
  // An empty or null name attaches at the root; otherwise at the interior
  // node of that name in the subtree (0x80004005 when there is none).
  ZRESULT AppendChild(IXResourceInstance* pChild, const char* pNodeName) override;
  ZRESULT RemoveChild(IXResourceInstance* pChild) override;
  // Takes the subtree out of its scene; the typed class then gives the
  // instance back to its pool.
  ZRESULT OnFinalRelease() override;

  virtual XSceneCamera* FindCamera(const char* pName);
  virtual XNode* FindNode(const char* pName);
  // The transform's matrix, brought up to date.
  virtual ZRESULT GetMatrix(XMatrix43& out);
  // Writes the matrix into the transform (the stored vectors no longer
  // describe it) and hands it down to the children.
  virtual ZRESULT SetMatrix(const XMatrix43& m);
  // Moves the root to the end of another scene's node; 0x80004005 when the
  // root is not a direct child of its scene's node.
  virtual ZRESULT SetSceneIndex(unsigned char scene);
  // Places the root at the position among its scene node's children.
  virtual void SetSceneOrder(unsigned int position);

  XGroup* GetRoot() const { return m_pRoot.Get(); }
  XBinSelector* GetInvisibleSelector() const { return m_pInvisible.Get(); }
  // Creates the invisible selector when there is none.
  void CreateInvisBin();
  ZRESULT UpdateInternalMatrix();
  void UpdateChildMatrix(unsigned int index);

  static uint32_t GetInstanceCount() { return c_uInstanceCount; }

 protected:
  ZRESULT InternalSetPosition(const XVector3& v) override;
  ZRESULT InternalSetOrientation(const XVector3& v) override;
  ZRESULT InternalSetMatrix(const XMatrix43& m) override;
  ZRESULT InternalSetScale(const XVector3& v) override;
  ZRESULT InternalSetVisibility(bool bVisible) override;
  RotateOrder GetRotateOrder() override;

  // The root's transform; a root core of another class aborts.
  XTransform* GetTransformCore() const;
  void SetRoot(XGroup* pRoot) { m_pRoot = pRoot; }
  // A pooled instance taken for a new use: visible, at the origin, unturned,
  // at scale 1 and without a parent, with the transform set to match.
  void ResetPlacement(XTransform* pTransform);
  // The node of the scene (the first child of its root).
  static XInteriorNode* SceneNode(unsigned char scene);

 private:
  // Which stored vector ApplyVector works on.
  enum VectorKind { kPosition, kOrientation, kScale };
  ZRESULT ApplyVector(VectorKind kind, const XVector3& v, bool bForce);
  // The matrix handed to child i, computed from the world matrix for
  // children at the root.
  void ChildMatrix(unsigned int index, const XMatrix43& rootMatrix, XMatrix43& out);

  struct ChildLink {
    ZymPtr<XScene> m_pScene;
    ZymPtr<XProxy> m_pProxy;
    ZymPtr<XInteriorNode> m_pNode;
  };

  ZymPtr<XGroup> m_pRoot;
  ZymPtr<XBinSelector> m_pInvisible;
  // Parallel to the children: null entries for children at the root.
  std::vector<ChildLink> m_links;
  bool m_bVectorsValid = true;

  static uint32_t c_uInstanceCount;
  // A plain pointer holding one reference: instances left in pools are
  // destroyed during static destruction, possibly after this file's
  // statics, so it must have no destructor of its own.
  static XGatherSceneAction* c_pGatherSceneAction;
};
