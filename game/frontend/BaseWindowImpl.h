// BaseWindowImpl: the scene-graph half of a front-end window. It owns the
// window's empty "Null" resource node, under which the window's own visuals
// and its child windows' nodes hang, so that moving a window moves
// everything below it; and it holds the window's event slots, one deferred
// callback per FE::CallbackEnum value.
#pragma once

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "frontend/FECallbackEnum.h"
#include "frontend/FrontEndCallback.h"

class BaseWindowImpl {
 public:
  // Creates the root node from the resource "Null" in the caller's own
  // placement; the node stays null (with a log line) when that fails.
  BaseWindowImpl();
  // Releases every callback slot and the root node.
  virtual ~BaseWindowImpl();
  BaseWindowImpl(const BaseWindowImpl&) = delete;
  BaseWindowImpl& operator=(const BaseWindowImpl&) = delete;

  // Hangs the child window's root node under this root node.
  virtual void AddChild(const BaseWindowImpl& child);
  // Hangs a resource instance under this root node.
  virtual void AddChild(IXResourceInstance& resource);
  // Takes a resource instance from under this root node.
  virtual void RemoveChild(IXResourceInstance& resource);
  // Stores the callback in the event's slot (an empty pointer clears it)
  // and works out again whether any slot holds a callback. An event out of
  // range changes nothing.
  virtual void SetCallbackOn(FE::CallbackEnum event, const ZymPtr<FrontEndCallback>& pCallback);

  // The root node's position relative to its parent node; zero without a
  // node.
  void SetPosition(const XVector3& position);
  XVector3 GetPosition() const;
  // The root node's scale; (1, 1, 1) without a node.
  void SetScale(const XVector3& scale);
  XVector3 GetScale() const;
  // The translation of the root node's world matrix; zero without a node.
  XVector3 GetAbsolutePosition() const;
  // The root node (not add-referenced), or null.
  IXResourceInstance* GetResource() const { return m_pRootNode.Get(); }
  // The slot itself. An event out of range gives a slot that is always
  // empty when read.
  ZymPtr<FrontEndCallback>& GetCallbackOn(FE::CallbackEnum event);
  // Whether at least one slot holds a callback (worked out by every
  // SetCallbackOn).
  bool HasCallback() const { return m_bHasCallback; }

 private:
  ZymPtr<IXResourceInstance> m_pRootNode;
  ZymPtr<FrontEndCallback> m_pCallbacks[FE::kNumCallbacks];
  bool m_bHasCallback = false;
  // Handed out for events out of range; cleared on every such request.
  ZymPtr<FrontEndCallback> m_pNoSlot;
};
