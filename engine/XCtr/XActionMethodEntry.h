// Method rows of an action class: which method the action runs for a
// container class, and how the binding is inherited. Each action class
// files its rows as a component record named "<Action>_Methods" under its
// class GUID; several records may serve one action, and all apply in filing
// order.
//
//   ZYM_ACTION_METHODS(XBoundAction,
//                      ZYM_ACTION_METHOD(XShape, ZymBoundShape),
//                      ZYM_ACTION_METHOD_STRONG(XTransform, ZymBoundTransform));
//
// defines the table XBoundAction_Actions and registers it as
// "XBoundAction_Methods" with CLSID_XBoundAction. A second record for the
// same action in one source file takes its own table name:
//
//   ZYM_ACTION_METHODS_NAMED(XAction, XAction_ParticleActions,
//                            ZYM_ACTION_METHOD(XEmitter, ZymActionEmitter));
#pragma once

#include "XBase/XComponentRegistry.h"
#include "XBase/ZymClass.h"
#include "XCtr/IXActionDispatchTable.h"

// Row binding of a method row; mapped to a binding type by
// XActionDispatchTable::s_eBindTypes.
enum ActionBindingEnum : uint32_t {
  kActionBinding_Default = 0,   // inherited by subclasses, weak
  kActionBinding_Ordinary = 1,  // inherited by subclasses, weak
  kActionBinding_Strong = 2,    // inherited; only a strong row replaces it
  kActionBinding_StrongClassOnly = 3,
  kActionBinding_ClassOnly = 4,
  kActionBinding_Count
};

struct XActionMethodEntry {
  // The container class's GUID; null ends the table.
  const _GUID* m_pClsid;
  ZymActionMethod m_pMethod;
  uint32_t m_nBinding;  // ActionBindingEnum
  // The row applies only when these bits are all within
  // XActionClass::c_uActionConditionMask.
  uint8_t m_nConditions;
  uint8_t m_reserved[3];
};

// A row with the ordinary binding.
#define ZYM_ACTION_METHOD(ContainerClass, Method) \
  ZYM_ACTION_METHOD_EX(ContainerClass, Method, kActionBinding_Ordinary, 0)
// A row with the strong binding.
#define ZYM_ACTION_METHOD_STRONG(ContainerClass, Method) \
  ZYM_ACTION_METHOD_EX(ContainerClass, Method, kActionBinding_Strong, 0)
// A row with any binding and condition bits.
#define ZYM_ACTION_METHOD_EX(ContainerClass, Method, Binding, Conditions)                       \
  XActionMethodEntry {                                                                          \
    &CLSID_##ContainerClass, &(Method), (uint32_t)(Binding), (uint8_t)(Conditions), { 0, 0, 0 } \
  }

// The method table Table of the action class Action, registered during
// static construction as the record "<Action>_Methods".
#define ZYM_ACTION_METHODS_NAMED(Action, Table, ...)                                                     \
  static const XActionMethodEntry Table[] = {__VA_ARGS__ __VA_OPT__(, )                                  \
                                                 XActionMethodEntry{nullptr, nullptr, 0, 0, {0, 0, 0}}}; \
  static XComponentData Table##_Record = {                                                               \
      nullptr, kCategory_ActionMethods, 0, &CLSID_##Action, #Action "_Methods", nullptr, Table, 0};      \
  ZYM_REGISTER_COMPONENT(Table##_Registered, Table##_Record)
// The same with the table named <Action>_Actions.
#define ZYM_ACTION_METHODS(Action, ...) ZYM_ACTION_METHODS_NAMED(Action, Action##_Actions, __VA_ARGS__)
