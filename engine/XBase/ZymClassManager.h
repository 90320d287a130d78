// Keeps the class objects on three lists (new, registered, initialised),
// registers them with the object manager and initialises them lazily.
#pragma once

#include "XBase/ZymClass.h"

class IZymClassObserver;

class ZymClassManager {
 public:
  static void RegisterClass(ZymClass* pClass);
  static ZRESULT InitClasses();
  static ZRESULT InitClass(ZymClass* pClass);
  static void InitAllClasses();
  static ZymClass* FindClass(const char* pName, bool bInitializedOnly);
  static void UnregisterClass(ZymClass* pClass);
  static ZRESULT CleanupClasses();
  static ZymClass* GetFirstClass() { return c_pFirstClass; }
  static ZymClass* GetFirstUninitClass() { return c_pFirstRegisteredClass; }
  static ZymClass* GetFirstInitClass() { return c_pFirstInitClass; }
  // Changes whenever a class joins, leaves or moves between the lists, so
  // that an index built from the lists can tell it is out of date.
  static uint32_t GetListGeneration();

  static void AddObserver(IZymClassObserver* pObserver);
  static void RemoveObserver(IZymClassObserver* pObserver);
  static void NotifyObservers(int32_t event, ZymClass* pClass);
  // Releases every observer (clean-up of the class manager's module).
  static void ReleaseObservers();

 private:
  static bool Unlink(ZymClass*& pHead, ZymClass* pClass);
  static void ListsChanged();

  static ZymClass* c_pFirstClass;
  static ZymClass* c_pFirstRegisteredClass;
  static ZymClass* c_pFirstInitClass;
};
