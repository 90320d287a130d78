// XActionClass: the class object of every action class. It gives the class
// its action id and owns the class's dispatch table, which it builds from
// the class's method rows on top of its base action's table, and it keeps
// every table in step with the set of container classes.
#pragma once

#include <memory>
#include <vector>

#include "XBase/ZymClass.h"
#include "XCtr/XActionDispatchTable.h"

// Whether dispatch tables are rebuilt at once when action or container
// classes appear (initially true).
extern bool g_BuildTablesOnInitClass;

class XActionClass : public ZymClass {
 public:
  using ZymClass::ZymClass;
  // Frees the class's action id and releases the class dispatch table.
  ~XActionClass() override;

  // The init hook of every action class: assigns the action id and, while
  // dispatch building is on, builds the class's tables. Returns 0.
  static ZRESULT InitClass(ZymClass* pClass);

  // Builds the tables of this class and of its initialised subclasses.
  void BuildDispatchHierarchy();
  // Refreshes this class's table and the method arrays of its live
  // instances.
  void BuildDispatchTable();
  XActionDispatchTable* GetClassDispatchTable() const { return m_pClassTable; }

  // true: switches building on, invalidates every table and builds the
  // hierarchy from XAction; false: switches it off. Returns 0.
  static ZRESULT EnableDispatchBuilding(bool bEnable);
  // A container class appeared or container ids changed: invalidates every
  // table and, while building is on, rebuilds the hierarchy from XAction.
  static void NotifyNewContainer(uint32_t id);

  // The class object of an action class (the class must be one: its
  // category is kCategory_Action).
  static XActionClass* FromClass(ZymClass* pClass);

  // Action classes by action id; a null entry is a free id.
  static std::vector<XActionClass*> c_ActionArray;
  // Condition bits a method row may carry and still apply.
  static uint32_t c_uActionConditionMask;

  // Walks the direct subclasses of a class (the class itself excluded):
  // first the initialised classes, then, if asked, the registered ones not
  // yet initialised, each in list order. Get() is null at the end.
  //
  // Tables are rebuilt for every new container class and every method row
  // spreads down the container classes, so the walk is asked for very
  // often: it reads the children from an index of the class lists, built
  // once per change of the lists. When the lists change during a walk, the
  // walk goes on along the lists themselves from where it stands.
  class ChildIterator {
   public:
    ChildIterator(const ZymClass* pClass, bool bIncludeUninitialized);
    ZymClass* Get() const { return m_pCurrent; }
    ChildIterator& operator++();

    struct Index;

   private:
    void Settle();
    void SettleIndexed();

    const ZymClass* m_pParent;
    bool m_bIncludeUninitialized;
    bool m_bOnUninitializedList = false;
    ZymClass* m_pCurrent;
    // The index the walk reads (null once the lists changed under it), the
    // lists' generation it was built at and the position in its list.
    std::shared_ptr<const Index> m_pIndex;
    uint32_t m_nGeneration = 0;
    size_t m_nPosition = 0;
  };

 private:
  // The class table, holding one reference (released by the destructor).
  XActionDispatchTable* m_pClassTable = nullptr;
};
