// The process-wide part of the render-state manager: it gives every render
// attribute class a small attribute id (1, 2, 3 ... in the order the
// classes appear), keeps the table of ids by container id that attributes
// read at construction, and owns one default instance of every attribute
// class and one default texture stage: what a draw falls back to for the
// state a shader does not set. It learns of new classes from the class
// manager and from the container events. The engine module "StateManager"
// creates it at start-up and deletes it at clean-up.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/IZymClassObserver.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XBase/sigslot.h"
#include "XS/XAttribute.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XStateManagerSingleton);

class XStateManagerSingleton : public IZymClassObserver,
                               public ZymObjectBase,
                               public sigslot::has_slots<sigslot::single_threaded> {
  // Release never deletes: the module's clean-up does.
  ZYM_CLASS_NODESTROY(XStateManagerSingleton);

 public:
  // Attribute ids live in 32-bit masks.
  static constexpr uint32_t kMaxAttributeCount = 32;

  XStateManagerSingleton();
  ~XStateManagerSingleton() override;

  // The instance between the module's start-up and its clean-up, else null.
  static XStateManagerSingleton* GetInstance() { return c_pInstance; }
  // The module's functions: create the instance (which also takes in the
  // attribute classes already initialised) and delete it.
  static ZRESULT InitStateManager();
  static ZRESULT CleanupStateManager();

  // The attribute id of a container id's class, 0 for classes that are no
  // attribute classes; the id must be inside the table (invariant).
  static uint32_t GetAttributeId(uint32_t containerId);
  // One more than the highest attribute id given (1 while none is).
  static uint32_t GetAttributeCount() { return c_nAttributeCount; }
  // The length of the table of ids by container id.
  static uint32_t GetAttributeIdMapSize() { return (uint32_t)c_AttributeIdMap.size(); }

  // The default attribute of an id (null for id 0); the id must be below
  // the attribute count (invariant).
  XAttribute* GetDefault(uint32_t id) const;
  XTextureStage* GetDefaultTextureStage() const { return m_pDefaultTextureStage; }

  // A container class received its id: grows the table and, for a new
  // attribute class, hands out the next attribute id, logs it, creates the
  // class's default instance and tells every live state manager.
  void UpdateNewContainer(uint32_t containerId);
  // Class-manager events: a new XTextureStage class object makes a new
  // default texture stage; a removed attribute class loses its id entry.
  void UpdateNewClass(const ZymClass* pClass) override;
  void UpdateRemoveClass(const ZymClass* pClass) override;
  // Container ids were renumbered: rebuilds the table from the defaults.
  void UpdateAttributeMaps();
  // Releases every default attribute and the default texture stage.
  void Cleanup();

 private:
  void OnContainerIdChanged() { UpdateAttributeMaps(); }
  void OnNewContainer(unsigned int containerId) { UpdateNewContainer(containerId); }

  // Defaults by attribute id (entry 0 stays empty), one reference each.
  std::vector<XAttribute*> m_Defaults;
  ZymPtr<XTextureStage> m_pDefaultTextureStage;

  static XStateManagerSingleton* c_pInstance;
  static std::vector<uint8_t> c_AttributeIdMap;
  static uint32_t c_nAttributeCount;
};
