// The dispatch table of an action class or of one action: the method array
// (one method per container id) and a binding byte per id that records how
// the entry was bound, so that inheritance along the container classes and
// along the action classes can be resolved. Class tables are built from the
// action class's method rows on top of the base action's table; an action's
// own table uses its class's array until methods are bound to it at run
// time.
#pragma once

#include <vector>

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XCtr/IXActionDispatchTable.h"
#include "XCtr/XActionMethodEntry.h"

class XActionClass;

// A method bound at run time with BindMethod.
struct XActionBindingEntry {
  ZymClass* m_pContainerClass;
  ZymActionMethod m_pMethod;
  uint16_t m_nBindingType;
};

ZYM_DECLARE_CLASS(XActionDispatchTable);

class XActionDispatchTable : public IXActionDispatchTable, public ZymObjectBase {
  ZYM_CLASS(XActionDispatchTable);

 public:
  enum : uint32_t {
    kFlagValid = 0x1,          // the method array is up to date
    kFlagClassTable = 0x2,     // the table of an action class
    kFlagNoOwnBindings = 0x4,  // nothing was bound at run time
  };
  // Binding byte bits beside the binding type (bits 0 and 1). A byte with
  // neither is an explicit binding of this table.
  enum : uint8_t {
    kByteTypeMask = 0x03,
    kByteFromParent = 0x40,  // taken over from the parent table
    kByteSpread = 0x80,      // default, or spread down from a base container class
  };

  // Binding type of each row binding (ActionBindingEnum).
  static const uint8_t s_eBindTypes[kActionBinding_Count];

  XActionDispatchTable() = default;
  ~XActionDispatchTable() override;

  ZRESULT BindMethod(ZymClass* pContainerClass, ZymActionMethod pMethod, uint32_t bindingType) override;
  ZRESULT UnbindMethod(ZymClass* pContainerClass, ZymActionMethod pMethod) override;
  ZRESULT SetParentTable(IXActionDispatchTable* pTable) override;
  IXActionDispatchTable* GetParentTable() override { return m_pParent.Get(); }
  ZymActionMethod* GetMethodTable() override;

  // Clears the valid flag of every live dispatch table.
  static void InvalidateAllDispatchTables();
  // Whether tables can still be released: false once the static objects of
  // this class are being destroyed at process exit.
  static bool CanReleaseTables();

  // Sets the entry of one container id with the inheritance rules and
  // spreads it down to the subclasses of that container class.
  void SetMethod(uint32_t id, ZymActionMethod pMethod, uint8_t bindingByte);

  // A class table belongs to its action class, an instance table to its
  // action (null when the action is gone).
  void SetOwnerClass(XActionClass* pClass);
  void SetOwnerAction(XActionBase* pAction);
  XActionClass* GetOwnerClass() const { return m_pOwnerClass; }
  XActionBase* GetOwnerAction() const { return m_pOwnerAction; }

  uint32_t GetFlags() const { return m_nFlags; }
  bool IsValid() const { return (m_nFlags & kFlagValid) != 0; }
  // The table's own arrays (those in use when it is a class table or has
  // run-time bindings).
  uint32_t GetMethodCount() const { return (uint32_t)m_methods.size(); }
  const std::vector<uint8_t>& GetBindingBytes() const { return m_bindingBytes; }
  const std::vector<XActionBindingEntry>& GetOwnBindings() const { return m_ownBindings; }

 private:
  bool UsesOwnArray() const { return (m_nFlags & (kFlagClassTable | kFlagNoOwnBindings)) != kFlagNoOwnBindings; }
  // The table whose own arrays this table's GetMethodTable returns.
  const XActionDispatchTable* GetTableInUse() const;
  ZymActionMethod* ConstructDispatchTable();
  void ConstructClassDispatchTable();
  void ApplyOwnBindings();

  std::vector<ZymActionMethod> m_methods;
  uint32_t m_nFlags = kFlagNoOwnBindings;
  ZymPtr<XActionDispatchTable> m_pParent;
  std::vector<XActionBindingEntry> m_ownBindings;
  std::vector<uint8_t> m_bindingBytes;
  XActionClass* m_pOwnerClass = nullptr;
  XActionBase* m_pOwnerAction = nullptr;
};
