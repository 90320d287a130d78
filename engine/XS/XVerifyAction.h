// XVerifyAction: a diagnostic walk that writes warnings and errors about
// malformed graph content to a stream and changes nothing in the graph:
// shapes without geometry or shader, skinned shapes without bones, the same
// child listed twice under a plain interior node (groups are not checked),
// and the same attribute, or two attributes of one kind or of related
// kinds, on one simple shader. Every method goes on (status 0 or the walk's
// own status), so a walk never ends early on a finding.
//
// Messages are formatted into a 1024-byte buffer (longer ones are cut) and
// written without a terminator. Object addresses are printed in at least
// eight zero-padded hexadecimal digits; pointers wider than 32 bits print
// in full.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXVerifyAction.h"

ZYM_DECLARE_CLASS(XVerifyAction);

class XVerifyAction : public IXVerifyAction, public XActionBase {
  ZYM_CLASS_EX(XVerifyAction, XActionClass);

 public:
  // The size of the message buffer, terminator included.
  static constexpr uint32_t kMessageBufferSize = 1024;

  XVerifyAction() = default;

  int32_t Apply(XContainer* pContainer) override;
  // Resets both counters.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetStream(IXSequentialStream* pStream) override;
  IXSequentialStream* GetStream() override { return m_pStream.Get(); }
  // No check counts its findings, so both read 0 after every walk.
  uint32_t GetErrorCount() override { return m_nErrorCount; }
  uint32_t GetWarningCount() override { return m_nWarningCount; }

  // Formats a message printf-style and writes it to the stream, which must
  // be set.
  void PrintF(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

  // For every pair of positions i < j of the array-of-references field
  // (given by its field id) that hold the same object: a duplicate-
  // reference error.
  void VerifyNoDuplicates(XContainer* pContainer, uint32_t fieldId);
  // For every pair i < j whose objects have the same class, or classes of
  // which one derives from the other: a duplicate-instance error.
  void VerifyNoDuplicatesSameType(XContainer* pContainer, uint32_t fieldId);

 private:
  ZymPtr<IXSequentialStream> m_pStream;
  uint32_t m_nErrorCount = 0;
  uint32_t m_nWarningCount = 0;
};

// The methods of the verify action.
int32_t ZymVerifyContainer(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifyInteriorNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifyGroup(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifyCore(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifyNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifySimpleShader(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifyShape(XActionBase* pAction, XContainer* pContainer);
int32_t ZymVerifySkinShape(XActionBase* pAction, XContainer* pContainer);
