// CustomDraw: the base of the game entities that draw part of the scene
// themselves. Such an entity places custom-draw nodes (XCustomDraw) in
// numbered scenes; the renderer culls and sorts them like any shape, and
// when the draw action of the main render target reaches one, DrawCustom
// (bound into that action for the node class) calls the owning entity's
// Draw with the action and the node.
//
// Each node is the only child of its own "CustomDraw" resource instance's
// group; the node holds its entity, so the chain entity - instance - group
// - node - entity is a cycle that RemoveCustomDraw breaks: a subclass that
// adds nodes removes each in its CleanUp before CustomDraw::CleanUp runs.
// Bindings of DrawCustom are counted: every entity adds one when it is
// constructed and removes one in CleanUp; the application adds its own.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XS/XGroup.h"
#include "Xrm/IXResourceInstance.h"
#include "data/XCustomDraw.h"
#include "tasks/BaseEntity.h"

class XActionBase;
class XContainer;
class XCustomDescriptor;
class XCustomInstance;
class XGraphicalResourceManager;

ZYM_DECLARE_CLASS(CustomDraw);

class CustomDraw : public BaseEntity {
  ZYM_CLASS_EX(CustomDraw, XEntityClass);

 public:
  // Binds DrawCustom once (AddRenderingHook).
  CustomDraw();
  ~CustomDraw() override;

  // Registers the resource hooks with the manager under the names the
  // bundles give them: "CustomDrawCreate" and "CustomDrawInstance".
  static void RegisterResourceCallbacks(XGraphicalResourceManager* pGrm);
  // The init hook: an interior node becomes the descriptor's graph.
  static int CreateCustomResources(XCustomDescriptor* pDescriptor);
  // The instance hook: a group with a unit transform core becomes the
  // instance's graph and is left in the hand-over slot for AddCustomDraw.
  static int InstanceCustomResources(XCustomInstance* pInstance);
  // Adds one binding of DrawCustom for the node class to the draw action of
  // render target 0 (nothing while no render manager runs).
  static void AddRenderingHook();
  // The bound method: resets the action's pending shape work and texture
  // stage 0, then calls the node's entity's Draw (a node without entity
  // draws nothing). Returns 0.
  static int32_t DrawCustom(XActionBase* pAction, XContainer* pNode);
  // The group the last instance hook made, while AddCustomDraw has not
  // taken it (not add-referenced).
  static XGroup* GetHandOverGroup() { return c_pGroup; }

  // A node of this entity with the user id in the scene, in a new instance
  // of "CustomDraw" that the caller's reference receives. Never culled. No
  // node (and no instance) when the resource or its group cannot be made.
  XCustomDraw* AddCustomDraw(ZymPtr<IXResourceInstance>& instance, unsigned char scene, uint32_t userId);
  // The node forgets its entity; it stays in its group and draws nothing.
  void RemoveCustomDraw(XCustomDraw* pNode);
  // What the entity draws for the node; nothing here.
  virtual void Draw(XActionBase* pAction, XCustomDraw* pNode);

  XGroup* GetGroup() const { return m_pGroup.Get(); }

  // Task operations: custom-draw entities draw, they take no logic steps of
  // their own.
  int32_t GetUpdateType() override;
  void Initialize() override;
  // Removes one binding of DrawCustom.
  void CleanUp() override;

 protected:
  // The group of the most recent AddCustomDraw.
  ZymPtr<XGroup> m_pGroup;

 private:
  // The hand-over slot between the instance hook and AddCustomDraw; holds
  // one reference while filled.
  static XGroup* c_pGroup;
};
