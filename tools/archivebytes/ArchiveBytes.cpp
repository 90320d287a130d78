#include "ArchiveBytes.h"

#include <cstring>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"

namespace {

// A stream into a string of its own. It lives on the stack of Write: the
// writer's references to it are counted but never free it.
class StringStream final : public IXStream {
 public:
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (!ppv) return ZYM_E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IXSequentialStream || iid == IID_IXStream) {
      *ppv = static_cast<IXStream*>(this);
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  // The count before the increment and after the decrement, as every
  // engine object answers.
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override {
    const size_t available = m_nPosition < m_Bytes.size() ? m_Bytes.size() - m_nPosition : 0;
    const uint32_t n = count < available ? count : (uint32_t)available;
    if (n) std::memcpy(pBuffer, m_Bytes.data() + m_nPosition, n);
    m_nPosition += n;
    if (pDone) *pDone = n;
    return ZYM_OK;
  }
  // Overwrites from the position and appends the rest; a stream of more
  // than 4 GiB fails.
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override {
    if (pDone) *pDone = 0;
    if (count > 0xFFFFFFFFu - m_nPosition) return ZYM_E_FAIL;
    const size_t end = (size_t)m_nPosition + count;
    if (m_nPosition == m_Bytes.size()) {
      // The writer's usual case: appended, without first filling the room.
      // The room doubles what the string then holds, not what it held: a
      // level's image comes as one piece of most of its bytes, and the
      // string's own growth would fit it exactly, then copy it all again
      // into fresh pages for the next few bytes.
      if (m_Bytes.capacity() - m_Bytes.size() < count) m_Bytes.reserve(2 * (m_Bytes.size() + (size_t)count));
      m_Bytes.append(static_cast<const char*>(pBuffer), count);
    } else {
      if (end > m_Bytes.size()) m_Bytes.resize(end);
      if (count) std::memcpy(m_Bytes.data() + m_nPosition, pBuffer, count);
    }
    m_nPosition = (uint32_t)end;
    if (pDone) *pDone = count;
    return ZYM_OK;
  }
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override {
    if (pPrevious) *pPrevious = m_nPosition;
    int64_t target = offset;
    if (origin == kXSeekCur)
      target += m_nPosition;
    else if (origin == kXSeekEnd)
      target += (int64_t)m_Bytes.size();
    else if (origin != kXSeekSet)
      return ZYM_E_FAIL;
    if (target < 0 || target > (int64_t)m_Bytes.size()) return ZYM_E_SEEKRANGE;
    m_nPosition = (uint32_t)target;
    return ZYM_OK;
  }
  ZRESULT SetSize(uint32_t size) override {
    m_Bytes.resize(size);
    if (m_nPosition > size) m_nPosition = size;
    return ZYM_OK;
  }
  ZRESULT Stat(XStreamStats* pStats) override {
    if (!pStats) return ZYM_E_POINTER;
    pStats->m_nSize = (uint32_t)m_Bytes.size();
    pStats->m_pName = "string";
    pStats->m_nKind = 2;
    return ZYM_OK;
  }

  std::string& GetBytes() { return m_Bytes; }

 private:
  std::string m_Bytes;
  uint32_t m_nPosition = 0;
  uint32_t m_nRefs = 0;
};

}  // namespace

std::string ArchiveBytes::Write(IXSerializable* pRoot) {
  StringStream stream;
  {
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(
        ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    if (!pWriter || pWriter->AttachStream(&stream) != ZYM_OK || pWriter->WriteObject(pRoot, nullptr) != ZYM_OK)
      return {};
  }
  return std::move(stream.GetBytes());
}
