// Class object of a singleton class (the engine's managers): its first
// creation builds the one instance and registers it with the object
// manager; later creations return that instance until its last release.
#pragma once

#include "XBase/ZymObject.h"

class ZymSingletonClass : public ZymClass {
 public:
  ZymSingletonClass(const TypeInfoData* pInfo, ZymClass* pBase, ZymFactoryFn pInitialFactory,
                    ComponentCategoryEnum category, ZymClassInitFn pInitHook)
      : ZymClass(pInfo, pBase, pInitialFactory, category, pInitHook), m_pInitialFactory(pInitialFactory) {}

  Zym_IdObjectRootBase* GetTheInstance() const { return m_pTheInstance; }

  // The factory of the class while no instance exists.
  template <class T>
  static IUnknown* CreateInstanceInitial();
  // The factory while the instance exists: no reference is added.
  template <class T>
  static IUnknown* CreateInstanceExisting();

  void _OnFinalRelease(Zym_IdObjectRootBase* pObject) override;

 private:
  IUnknown* Install(Zym_IdObjectRootBase* pObject, ZymFactoryFn pExisting);

  ZymFactoryFn m_pInitialFactory;
  Zym_IdObjectRootBase* m_pTheInstance = nullptr;
};

template <class T>
IUnknown* ZymSingletonClass::CreateInstanceInitial() {
  ZymSingletonClass& c = T::c_class;
  ZYM_ASSERT(c.m_pTheInstance == nullptr);
  T* p = new (static_cast<int*>(nullptr)) T();
  if (!p) return nullptr;
  return c.Install(p, &CreateInstanceExisting<T>);
}

template <class T>
IUnknown* ZymSingletonClass::CreateInstanceExisting() {
  Zym_IdObjectRootBase* p = T::c_class.m_pTheInstance;
  return p ? p->GetUnknown() : nullptr;
}

// The class definition of a singleton class (see ZYM_DEFINE_CLASS); the
// class body declares ZYM_CLASS_EX(Class, ZymSingletonClass).
#define ZYM_DEFINE_SINGLETON_CLASS(Class, Base, UnitName, Category, ...)                 \
  IUnknown* Class::CreateInstance_() { return c_class._CreateInstance(); }               \
  ZYM_DEFINE_CLASS_IMPL_(Class, ZymSingletonClass, Base, UnitName, Category, 0, nullptr, \
                         &ZymSingletonClass::CreateInstanceInitial<Class>, __VA_ARGS__)
