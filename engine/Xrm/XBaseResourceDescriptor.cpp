/*
 * Holds what the graphical descriptor classes share: storing the name and section, counting live
 * instances, and the pool steps for making and returning an instance. A derived class takes a slot
 * with TakeFromPool and, once the instance is made, records it with CountCreated; ReturnToPool
 * undoes both. The descriptor's count and the section's count have to move together.
 */
#include "Xrm/XBaseResourceDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XBaseResourceDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x4DCD7EFF, 0xE238, 0x4182,
                 0x8828, 0xCD940A39D137);
ZYM_INTERFACE_MAP(XBaseResourceDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

// Fields go out in the order in which Read takes them back; change both together.
ZRESULT XBaseResourceDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = pStream->Write(m_ResourceId, "ResourceId", false);
  if (r < 0) return r;
  r = pStream->Write(m_SectionId, "SectionId", false);
  return r < 0 ? r : ZYM_OK;
}

// A refused section number is still left in m_SectionId, so a descriptor whose Read failed must
// not be used.
ZRESULT XBaseResourceDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = pStream->Read(&m_ResourceId, 1, "ResourceId");
  if (r < 0) return r;
  r = pStream->Read(&m_SectionId, 1, "SectionId");
  if (r < 0) return r;
  // Instances count per section in a fixed table; a section number from the
  // file that is past it is refused here, before any instance is made.
  return m_SectionId < XResourceTable::kMaxSections ? ZYM_OK : ZYM_E_FAIL;
}

// The negated string literal is false, so the assertion fails whenever this body is reached.
ZRESULT XBaseResourceDescriptor::Initialize(IXBaseResourceDescriptor*) {
  ZYM_ASSERT(!"Initialize must be supplied by the descriptor class");
  return ZYM_E_NOTIMPL;
}

ZRESULT XBaseResourceDescriptor::Load() {
  ZYM_ASSERT(!"Load must be supplied by the descriptor class");
  return ZYM_E_NOTIMPL;
}

ZRESULT XBaseResourceDescriptor::UnLoad() {
  ZYM_ASSERT(!"UnLoad must be supplied by the descriptor class");
  return ZYM_E_NOTIMPL;
}

// Only counts; out is left untouched. The mask keeps 15 bits, so 32767 + 1 wraps to 0.
ZRESULT XBaseResourceDescriptor::CreateInstance(ZymPtr<IXResourceInstance>&, uint8_t, bool) {
  m_nInstanceCount = (uint16_t)((m_nInstanceCount + 1) & 0x7FFF);
  return ZYM_OK;
}

// Needs a matching CreateInstance: from 0 the count would wrap to 32767.
ZRESULT XBaseResourceDescriptor::DeleteInstance(IXResourceInstance*) {
  m_nInstanceCount = (uint16_t)((m_nInstanceCount - 1) & 0x7FFF);
  return ZYM_OK;
}

IXResourceInstance* XBaseResourceDescriptor::GetNextInstance(int&) {
  ZYM_ASSERT(!"GetNextInstance must be supplied by the descriptor class");
  return nullptr;
}

// Returns the pool index, or -1 with the pool untouched, since every check comes before the Pop.
// The scene is updated for the caller when it asked for the descriptor's own.
int XBaseResourceDescriptor::TakeFromPool(XInstancePoolBase& pool, const char* pKind, uint8_t& scene) {
  if (pool.GetAvailable() == 0) {
    g_Global_LogContext.Error() << "Out of " << pKind << " instances - all " << (unsigned)pool.GetSize()
                                << " instances have been used!\r\n";
    return -1;
  }
  // Replaced before the range check, so that the descriptor's own scene number is checked as well.
  if (scene == XGraphicalResourceManager::kDescriptorScene) scene = GetSceneIndex();
  if (scene >= XGraphicalResourceManager::kMaxScenes) {
    g_Global_LogContext.Error() << "Cannot create " << GetName() << " in scene " << (unsigned)scene << "\n";
    return -1;
  }
  // Instances count per section in a fixed table.
  if (GetSectionID() >= XResourceTable::kMaxSections) {
    g_Global_LogContext.Error() << "Cannot create " << GetName() << " of section " << (unsigned)GetSectionID() << "\n";
    return -1;
  }
  return pool.Pop();
}

ZRESULT XBaseResourceDescriptor::CountCreated(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  XResourceTable::AddSectionInstance(GetSectionID());
  // The qualified name bypasses virtual dispatch; a plain call would enter the derived class's
  // override instead of the counting here.
  return XBaseResourceDescriptor::CreateInstance(out, scene, bRealtime);
}

void XBaseResourceDescriptor::ReturnToPool(XInstancePoolBase& pool, IXResourceInstance* pInstance) {
  XBaseResourceDescriptor::DeleteInstance(pInstance);
  // The section comes from the instance, which reports its descriptor's, so the descriptor must
  // still be attached at this point.
  XResourceTable::RemoveSectionInstance(pInstance->GetSectionID());
  // The slot goes back last, after both counts are settled, because from here on it can be handed
  // out again.
  pool.Push(pInstance->GetInstanceIndex());
}
