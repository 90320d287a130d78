/*
 * Creates the single RuvaCamera on the first Initialize, adds it to the task tree and attaches the
 * application's camera to it. ProcessInput and SetCamera pass their calls on to that camera and do
 * nothing until it exists.
 */
#include "camera/CameraMan.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "camera/RuvaCamera.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(CameraMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3B7F5D20, 0xA4C1,
                      0x4E96, 0x8D2B, 0x5C0E71A9F384);
ZYM_INTERFACE_MAP(CameraMan, ZYM_INTERFACE(IXSerializable));

CameraMan* CameraMan::c_pTheInstance = nullptr;

CameraMan::CameraMan() { c_pTheInstance = this; }

CameraMan::~CameraMan() {
  // A newer manager may have taken the pointer over by now, so it is cleared only while it still
  // names this one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pCamera = nullptr;
}

void CameraMan::Initialize() {
  // A repeated call keeps the camera it has, together with its state.
  if (m_pCamera) return;
  m_pCamera = ZymPtr<RuvaCamera>(ZymCreate<RuvaCamera>());
  if (!m_pCamera) {
    g_PlobsVAZ_LogContext.Error().PrintF("CameraMan: the camera could not be made\n");
    return;
  }
  m_pCamera->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pCamera);
  // The game logic creates the manager by its class name and cannot hand
  // it the scene camera: take the application's game camera here.
  if (ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance()) SetCamera(pApp->GetCamera());
}

void CameraMan::SetCamera(IXCamera* pCamera) {
  if (m_pCamera && pCamera) m_pCamera->InitScene(pCamera);
}

int32_t CameraMan::LogicUpdate(uint32_t) { return 16; }

void CameraMan::ProcessInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) {
  if (m_pCamera) m_pCamera->ProcessInput(time, inputFlags, playerId);
}

void CameraMan::CleanUp() {}
