// A sound bank: its header, the headers of its sounds and one array of raw
// sample bytes that the sound headers point into.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XSound/SoundBankHeader.h"
#include "XSound/SoundHeader.h"

ZYM_DECLARE_CLASS(SoundBankContainer);
ZYM_DECLARE_SUBTYPE(SoundBankHeader);
ZYM_DECLARE_SUBTYPE(SoundHeader);

class SoundBankContainer : public XContainer {
  ZYM_CONTAINER(SoundBankContainer);

 public:
  explicit SoundBankContainer(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~SoundBankContainer() override;

  SoundBankHeader* GetHeader() const { return m_pHeader; }
  // Adds a reference to the new header, then releases the old one.
  void SetHeader(SoundBankHeader* pHeader) { ZymSet(m_pHeader, pHeader); }
  ZymMF<SoundHeader*>& GetSoundHeaders() { return m_SoundHeaders; }
  ZymMF<uint8_t>& GetRawSoundData() { return m_RawSoundData; }

 private:
  SoundBankHeader* m_pHeader = nullptr;
  ZymMF<SoundHeader*> m_SoundHeaders;
  ZymMF<uint8_t> m_RawSoundData;
};
