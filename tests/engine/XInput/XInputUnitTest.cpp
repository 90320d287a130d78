// The input unit's record and start-up, and its classes.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "XApp/IXInputDeviceManager.h"
#include "XApp/InputService.h"
#include "XBase/Vezed.h"
#include "XInput/XInputDevice.h"
#include "XInput/XInputDeviceManager.h"
#include "XInput/XInputDeviceManagerIPhone.h"
#include "XInput/XInputUnit.h"
#include "XInput/XJoystickDeviceIPhone.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "XInput/XMouseDeviceIPhone.h"

using namespace inputtest;

namespace {

TEST(XInputUnit, Record) {
  EXPECT_STREQ(g_XInputUnit.m_pName, "XInput");
  EXPECT_EQ(g_XInputUnit.m_pGuid, &GUID_XInput);
  // The cast compares the pointers as the base type, the form in which the record holds the
  // context.
  EXPECT_EQ(g_XInputUnit.m_pContext, static_cast<IXUnitContext*>(&g_XInput_LogContext));
  EXPECT_EQ(g_XInputUnit.m_bSystem, 1u);
}

TEST(XInputUnit, StartupRegistersTheClassesInOrder) {
  // Start-up has to come first: the names and the class lookups below depend on the registration
  // it performs.
  StartInputUnit();
  EXPECT_EQ(InputStartupClassNames(),
            std::vector<std::string>({"XKeyboardDeviceIPhone", "XMouseDeviceIPhone", "XInputDeviceManagerIPhone",
                                      "XJoystickDeviceIPhone", "XInputDeviceManager", "XInputDevice"}));
  struct Expected {
    ZymClass* pClass;
    ZymClass* pBase;
  };
  // Pairs each class with the base it must report. The two generic classes, XInputDeviceManager
  // and XInputDevice, end the chain by naming themselves, so code walking up the bases must stop
  // there and not wait for null.
  const Expected classes[] = {
      {&XKeyboardDeviceIPhone::c_class, &XInputDevice::c_class},
      {&XMouseDeviceIPhone::c_class, &XInputDevice::c_class},
      {&XJoystickDeviceIPhone::c_class, &XInputDevice::c_class},
      {&XInputDeviceManagerIPhone::c_class, &XInputDeviceManager::c_class},
      {&XInputDeviceManager::c_class, &XInputDeviceManager::c_class},
      {&XInputDevice::c_class, &XInputDevice::c_class},
  };
  for (const Expected& e : classes) {
    // Adds the class name to a failure inside the loop, which would otherwise not say which row
    // failed.
    SCOPED_TRACE(e.pClass->GetName());
    EXPECT_EQ(e.pClass->GetCategory(), kCategory_Object);
    EXPECT_EQ(e.pClass->GetBase(), e.pBase);
    // Every class is found by its GUID.
    EXPECT_EQ(ZymGetVezed()->FindClass(*e.pClass->GetGuid()), e.pClass);
  }
  // The input service asks for the manager by this GUID.
  const _GUID manager = ZYM_GUID(0x3D614BDB, 0x32F4, 0x45B2, 0x8151, 0x0FA9FC96DA8B);
  // The GUID is written out above so that a changed constant fails here instead of agreeing with
  // itself.
  EXPECT_EQ(CLSID_XInputDeviceManagerIPhone, manager);
  // The application's services are found by theirs.
  EXPECT_EQ(ZymGetVezed()->FindClass(CLSID_InputService), &InputService::c_class);
  EXPECT_EQ(InputService::c_class.GetCategory(), kCategory_Service);
  EXPECT_EQ(InputService::c_class.GetBase(), &Service::c_class);
}

TEST(XInputUnit, DevicesAnswerTheirInterfaces) {
  StartInputUnit();
  ZymPtr<IXInputDeviceManager> manager;
  {
    // Captures what creating the manager prints; the inner scope ends the capture before the
    // checks go on.
    Stdout quiet;
    ASSERT_EQ(ZymGetVezed()->CreateInstance(CLSID_XInputDeviceManagerIPhone, IID_IXInputDeviceManager,
                                            reinterpret_cast<void**>(&manager)),
              ZYM_OK);
  }
  IXInputDevice* keyboard = manager->GetDevice(0);
  void* p = nullptr;
  ASSERT_EQ(keyboard->QueryInterface(IID_IXInputDevice, &p), ZYM_OK);
  EXPECT_EQ(p, keyboard);
  // Gives back the reference QueryInterface took. The pointer from GetDevice itself is not
  // released here.
  keyboard->Release();
  ASSERT_EQ(manager->QueryInterface(IID_IXTypedObject, &p), ZYM_OK);
  // Casting the void pointer straight to IXTypedObject is valid only because that very interface
  // was asked for.
  EXPECT_EQ(static_cast<IXTypedObject*>(p)->GetClass(), &XInputDeviceManagerIPhone::c_class);
  // Pairs with the QueryInterface above; the smart pointer still holds its own reference.
  manager->Release();
}

}  // namespace
