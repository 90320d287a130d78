/*
 * Plays a clip library onto a scene: it binds each attribute to one component of a container's
 * field, blends the clips that have weight and writes the results through field descriptors.
 * Initialize comes first, then Attach or AttachToNode, then Evaluate or EvaluateAtEnd, which fail
 * while nothing is bound. Entries, values, weights and the write mask are parallel arrays indexed
 * by attribute, and a channel finds its slot by its attribute index. Weight changes can make the
 * mask stale, and it is rebuilt at the next evaluation.
 */
#include "XSAnim/XAnimInstance.h"

#include <algorithm>
#include <cstring>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "XCtr/XContainerClass.h"
#include "XS/XGeoSet.h"
#include "XS/XGroup.h"
#include "XS/XSearchAction.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureStage.h"
#include "XSAnim/CurveEvaluationCache.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CLASS(XAnimInstance, XAnimInstance, XSAnim, kCategory_Object, 0xD2049281, 0x6CDC, 0x4A5D, 0xB381,
                 0x00FBFAE67494);
ZYM_INTERFACE_MAP(XAnimInstance, ZYM_INTERFACE(IXAnimInstance), ZYM_INTERFACE(IXTypedObject));

namespace {

// The file quoted in the log lines of a failed attach.
constexpr const char* kSourceFile = "VIDOVA/src/XSAnim/AnimInstanceImpl";
constexpr int kLineFirstSearch = 156;
constexpr int kLineSecondSearch = 171;
constexpr int kLineArrayField = 220;
constexpr int kLineArrayFieldAttachToNode = 305;

// Single values of the numeric kinds and of the math value types take
// float components; strings, references, pointers and bit sets do not.
bool HasFloatComponents(const XFieldDescriptor* pField) {
  TypeInfo* pType = pField->GetType();
  if (!pType) return false;
  if (pType->IsValueType()) return true;
  using namespace XBase;
  return pType == &BooleanTypeInfo::c_class || pType == &Int8TypeInfo::c_class || pType == &Uint8TypeInfo::c_class ||
         pType == &Int16TypeInfo::c_class || pType == &Uint16TypeInfo::c_class || pType == &Int32TypeInfo::c_class ||
         pType == &Uint32TypeInfo::c_class || pType == &EnumTypeInfo::c_class || pType == &Float32TypeInfo::c_class;
}

void LogAt(int line, const char* pText, const char* pName, const char* pPath) {
  // A null name drops the arrow as well, so the path follows the text directly.
  g_Global_LogContext.Error().PrintF("%s(%d): %s%s%s%s\r\n", kSourceFile, line, pText, pName ? pName : "",
                                     pName ? " <- " : "", pPath);
}

}  // namespace

ZRESULT XAnimInstance::Initialize(IXAnimClipLibrary* pLibrary) {
  ZYM_ASSERT(pLibrary != nullptr);
  // The instance reads the library's clip channels directly.
  ZYM_ASSERT(ZymIsOfClass(pLibrary, XAnimClipLibrary_GetRegistrationClass()));
  m_pLibrary = static_cast<XAnimClipLibrary*>(pLibrary);
  const AnimLibraryInfo& info = m_pLibrary->GetLibraryInfo();
  // The states and the mask take their sizes from the library as it stands, so clips or attributes
  // added to it later have no slot here. Calling this again resets the clip states.
  m_clipStates.assign(info.m_nClipCount, AnimInstanceClipState());
  m_writeMask.assign(info.m_nAttributeCount, true);
  m_bMaskStale = true;
  return ZYM_OK;
}

ZRESULT XAnimInstance::SetSearchAction(IXSearchAction* pAction) {
  m_pSearchAction = pAction;
  return ZYM_OK;
}

void XAnimInstance::SizeArrays() {
  size_t count = m_pLibrary->GetLibraryInfo().m_nAttributeCount;
  // Clearing before resizing drops old bindings; a resize alone would keep them in the slots that
  // remain.
  m_entries.clear();
  m_entries.resize(count);
  m_values.assign(count, 0.0f);
  m_weights.assign(count, 0.0f);
}

XContainer* XAnimInstance::ResolveTarget(XNode* pNode, uint32_t flags, bool bTextureGen, const XString& path) {
  const char* pWhy = nullptr;
  XContainer* pTarget = nullptr;
  // The flags are tried in order, so Core wins over ColorSet when both are set. A branch that
  // finds nothing leaves the target null and logs the reason; it does not fall back to the node.
  if (flags & kAttributeMapFlag_Core) {
    if (!ZymIsOfClass(pNode, &XGroup::c_class))
      pWhy = "not a group";
    else if (!(pTarget = static_cast<XGroup*>(pNode)->GetCore()))
      pWhy = "group without a core";
  } else if (flags & kAttributeMapFlag_ColorSet) {
    XGeometry* pGeometry = ZymIsOfClass(pNode, &XShape::c_class) ? static_cast<XShape*>(pNode)->GetGeometry() : nullptr;
    if (!ZymIsOfClass(pGeometry, &XGeoSet::c_class))
      pWhy = "not a shape with a geo-set";
    else if (!(pTarget = static_cast<XGeoSet*>(pGeometry)->GetColorSet()))
      pWhy = "geo-set without a colour set";
  } else if (bTextureGen && (flags & kAttributeMapFlag_TextureGen)) {
    XShader* pShader = ZymIsOfClass(pNode, &XShape::c_class) ? static_cast<XShape*>(pNode)->GetShader() : nullptr;
    XSimpleShader* pSimple =
        ZymIsOfClass(pShader, &XSimpleShader::c_class) ? static_cast<XSimpleShader*>(pShader) : nullptr;
    // Only the first texture stage is considered, and the count is tested because an empty array
    // has no element 0.
    XTextureStage* pStage =
        pSimple && pSimple->GetTextureStages().GetCount() ? pSimple->GetTextureStages()[0] : nullptr;
    if (!pStage)
      pWhy = "not a shape with a textured simple shader";
    else if (!(pTarget = pStage->GetTextureGen()))
      pWhy = "texture stage without a texture generator";
  } else {
    // A texture generator attribute also ends here when bTextureGen is false, as it is from
    // AttachToNode; the node itself is then the target.
    pTarget = pNode;
  }
  if (pWhy) g_Global_LogContext.Error().PrintF("Cannot animate %s: %s\r\n", path.c_str(), pWhy);
  return pTarget;
}

bool XAnimInstance::BindEntry(size_t i, XContainer* pTarget, const AttributeMapEntry& attribute, uint8_t flags,
                              int line) {
  // The field number has a meaning only within the target's class, so the same number can name
  // another field, or none, on another kind of target.
  const XFieldDescriptor* pField = pTarget->GetContainerClass()->GetEnumField(attribute.m_nField);
  if (!pField) {
    g_Global_LogContext.Error().PrintF("Cannot animate unknown field %u of %s <- %s\r\n", (unsigned)attribute.m_nField,
                                       pTarget->GetClass()->GetName(), attribute.m_nodePath.c_str());
    return false;
  }
  if (pField->IsArray()) {
    LogAt(line, "Cannot animate multi-value field: ", pField->GetName(), attribute.m_nodePath.c_str());
    return false;
  }
  // A component becomes one bit of a 32-bit mask in WriteFields, so 31 is the highest that fits.
  // The field's own size limits it further: three components allow 0 to 2.
  if (!HasFloatComponents(pField) || attribute.m_nSubEntry >= pField->GetCompositeElementCount() ||
      attribute.m_nSubEntry > 31) {
    g_Global_LogContext.Error().PrintF("Cannot animate component %u of field %s <- %s\r\n",
                                       (unsigned)attribute.m_nSubEntry, pField->GetName(),
                                       attribute.m_nodePath.c_str());
    return false;
  }
  // The entry is filled only after the checks have passed, so a refused attribute leaves it
  // untouched.
  AttributeEntry& entry = m_entries[i];
  entry.m_pTarget = pTarget;
  entry.m_nFlags = flags;
  entry.m_nField = attribute.m_nField;
  entry.m_nSubEntry = attribute.m_nSubEntry;
  entry.m_pDescriptor = pField;
  return true;
}

ZRESULT XAnimInstance::Attach(XNode* pRoot) {
  if (!m_pSearchAction) {
    ZymIfPtr<IXSearchAction, &IID_IXSearchAction> pSearch(ZymInternalCreateInstance(CLSID_XSearchAction));
    m_pSearchAction = pSearch.Get();
  }
  if (!m_pLibrary) {
    g_Global_LogContext.Error() << "XAnimInstance::Attach failed - no clip library!\n";
    return ZYM_E_FAIL;
  }
  ZYM_ASSERT(pRoot != nullptr && m_pSearchAction);
  SizeArrays();
  XNode* pNode = nullptr;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const AttributeMapEntry& attribute = m_pLibrary->GetAttributeMapEntry((unsigned int)i);
    const XString& path = attribute.m_nodePath;
    // Neighbouring attributes with the same path reuse the node found before, so a node with many
    // animated components is searched for once. A path that returns after a different one is
    // searched again.
    if (i == 0 || !(path == m_pLibrary->GetAttributeMapEntry((unsigned int)i - 1).m_nodePath)) {
      const char* pText = path.c_str();
      const char* pBar = std::strchr(pText, '|');
      XString first(pText);
      // For the path body|arm the first search looks for body below the root. The second starts at
      // the node found and looks for the whole text body|arm, not for arm alone.
      if (pBar) first.Left(path, (uint32_t)(pBar - pText));
      m_pSearchAction->SetName(first.c_str());
      m_pSearchAction->Apply(pRoot);
      pNode = m_pSearchAction->GetNode();
      if (!pNode) {
        LogAt(kLineFirstSearch, "Failed to find node: ", nullptr, pText);
        // With the entries cleared, Evaluate fails instead of running on a table that is only
        // partly bound.
        m_entries.clear();
        return ZYM_E_FAIL;
      }
      if (pBar) {
        m_pSearchAction->SetName(pText);
        m_pSearchAction->Apply(pNode);
        pNode = m_pSearchAction->GetNode();
        if (!pNode) {
          LogAt(kLineSecondSearch, "Failed to find node: ", nullptr, pText);
          m_entries.clear();
          return ZYM_E_FAIL;
        }
      }
    }
    XContainer* pTarget = ResolveTarget(pNode, attribute.m_nFlags, true, path);
    if (!pTarget || !BindEntry(i, pTarget, attribute, (uint8_t)attribute.m_nFlags, kLineArrayField)) {
      m_entries.clear();
      return ZYM_E_FAIL;
    }
    // Marks the target as animated.
    pTarget->SetContainerFlags((uint8_t)((pTarget->GetContainerFlags() & ~0x01) | 0x08));
  }
  m_pRoot = pRoot;
  // The search action serves one successful attach; the next creates its own unless another is
  // set. A failed attach keeps it.
  m_pSearchAction = nullptr;
  return ZYM_OK;
}

ZRESULT XAnimInstance::AttachToNode(XNode* pNode) {
  if (!pNode) {
    g_Global_LogContext.Error() << "XAnimInstance::AttachToNode failed - invalid node specified!\n";
    ZYM_ASSERT(pNode != nullptr);
  }
  if (!m_pLibrary) {
    g_Global_LogContext.Error() << "XAnimInstance::AttachToNode failed - no clip library!\n";
    return ZYM_E_FAIL;
  }
  SizeArrays();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const AttributeMapEntry& attribute = m_pLibrary->GetAttributeMapEntry((unsigned int)i);
    // No search takes place: the attributes all resolve from this one node, and their paths serve
    // only for messages.
    XContainer* pTarget = ResolveTarget(pNode, attribute.m_nFlags, false, attribute.m_nodePath);
    // The entry flags are passed as 0, so the maximum and normalise treatments are off and these
    // attributes get the plain weighted sum.
    if (!pTarget || !BindEntry(i, pTarget, attribute, 0, kLineArrayFieldAttachToNode)) {
      m_entries.clear();
      return ZYM_E_FAIL;
    }
  }
  m_pRoot = pNode;
  return ZYM_OK;
}

const AnimInstanceClipState& XAnimInstance::GetClipState(unsigned int clip) {
  ZYM_ASSERT(clip < m_clipStates.size());
  return m_clipStates[clip];
}

ZRESULT XAnimInstance::SetClipWeight(unsigned int clip, float weight) {
  ZYM_ASSERT(clip < m_clipStates.size());
  float& current = m_clipStates[clip].m_fWeight;
  // Only a change to or from zero alters which attributes are written: going from 0.3 to 0.7
  // leaves the mask valid, going from 0 to 0.3 does not.
  if ((current == 0.0f) != (weight == 0.0f)) m_bMaskStale = true;
  current = weight;
  return ZYM_OK;
}

ZRESULT XAnimInstance::SetClipOffsetScale(unsigned int clip, float offset, float scale) {
  ZYM_ASSERT(clip < m_clipStates.size());
  m_clipStates[clip].m_fOffset = offset;
  m_clipStates[clip].m_fScale = scale;
  return ZYM_OK;
}

XContainer* XAnimInstance::GetAttributeContainer(unsigned int attribute) {
  ZYM_ASSERT(attribute < m_entries.size());
  return m_entries[attribute].m_pTarget.Get();
}

void XAnimInstance::EvaluateClip(unsigned int clip, float weight, float time, bool bFirst) {
  for (AnimChannel& channel : m_pLibrary->GetClipChannels(clip)) {
    size_t a = channel.m_nAttributeIndex;
    ZYM_ASSERT(a < m_entries.size());
    // The first clip starts from zero, and later clips build on what the earlier ones left.
    float base = bFirst ? 0.0f : m_values[a];
    if (!channel.m_bContributes) {
      m_values[a] = base;
      if (bFirst) m_weights[a] += weight;
    } else if (m_entries[a].m_nFlags & kAttributeMapFlag_Maximum) {
      // The larger value wins and the weight does not scale it; a clip needs only a non-zero
      // weight to take part. As the base starts at 0, the result is never below 0.
      float v = CurveEvaluationCache::EvaluateAt(&channel, time);
      m_values[a] = std::max(v, base);
      if (bFirst) m_weights[a] += weight;
    } else {
      float v = CurveEvaluationCache::EvaluateAt(&channel, time);
      // Two clips with weights 0.25 and 0.5 and curve values 8 and 2 add up to 2 + 1 = 3, with a
      // total weight of 0.75. A normalised entry is later divided by that total and ends as 4.
      m_values[a] = v * weight + base;
      m_weights[a] += weight;
    }
  }
}

void XAnimInstance::RebuildMask() {
  // Starting from all false lets a clip whose weight fell to 0 give up its attributes, which then
  // keep whatever their targets hold.
  std::fill(m_writeMask.begin(), m_writeMask.end(), false);
  for (unsigned int c = 0; c < m_clipStates.size(); ++c) {
    if (m_clipStates[c].m_fWeight == 0.0f) continue;
    for (const AnimChannel& channel : m_pLibrary->GetClipChannels(c))
      if (channel.m_bContributes && channel.m_nAttributeIndex < m_writeMask.size())
        m_writeMask[channel.m_nAttributeIndex] = true;
  }
  m_bMaskStale = false;
}

void XAnimInstance::WriteFields() {
  size_t n = m_entries.size();
  size_t i = 0;
  while (i < n) {
    XContainer* pTarget = m_entries[i].m_pTarget.Get();
    uint8_t field = m_entries[i].m_nField;
    uint32_t mask = 0;
    float values[32] = {};
    size_t j = i;
    // Gathers neighbouring entries for the same field of the same target into one write:
    // components 0, 1 and 2 give a mask of 7. Entries that are not adjacent in the table are
    // written separately.
    for (; j < n && m_entries[j].m_nField == field && m_entries[j].m_pTarget.Get() == pTarget; ++j) {
      // The component's bit stays clear, which tells the descriptor write to take only the others.
      if (!m_writeMask[j]) continue;
      const AttributeEntry& entry = m_entries[j];
      ZYM_ASSERT(entry.m_nSubEntry <= 31);
      mask |= 1u << entry.m_nSubEntry;
      float v = m_values[j];
      // With a total weight of 0 the division is skipped and the value is used as it is.
      if ((entry.m_nFlags & kAttributeMapFlag_Normalise) && m_weights[j] != 0.0f) v /= m_weights[j];
      values[entry.m_nSubEntry] = v;
    }
    // The run shares one field and one target, so the first entry's descriptor serves all of it. A
    // mask of 0 means no component is due and the field is not touched.
    if (mask) m_entries[i].m_pDescriptor->SetFieldComponents(pTarget, mask, values);
    // Entry i matches itself, so j has moved on by at least one and the loop ends.
    i = j;
  }
}

ZRESULT XAnimInstance::Evaluate() {
  // The table is empty before an attach, after a failed one and for a library without attributes.
  if (m_entries.empty()) return ZYM_E_FAIL;
  std::fill(m_values.begin(), m_values.end(), 0.0f);
  std::fill(m_weights.begin(), m_weights.end(), 0.0f);
  bool bFirst = true;
  for (unsigned int c = 0; c < m_clipStates.size(); ++c) {
    const AnimInstanceClipState& state = m_clipStates[c];
    // A skipped clip does not use up bFirst, so the first clip that has weight counts as the
    // first, whatever its index.
    if (state.m_fWeight == 0.0f) continue;
    // At time 2, with a scale of 0.5 and an offset of 3, the clip is sampled at 4.
    EvaluateClip(c, state.m_fWeight, m_fTime * state.m_fScale + state.m_fOffset, bFirst);
    bFirst = false;
  }
  // Only WriteFields reads the mask, so it is enough to renew it after the blending.
  if (m_bMaskStale) RebuildMask();
  WriteFields();
  return ZYM_OK;
}

ZRESULT XAnimInstance::EvaluateAtEnd(unsigned int clip) {
  if (m_entries.empty()) return ZYM_E_FAIL;
  ZYM_ASSERT(clip < m_clipStates.size());
  std::fill(m_values.begin(), m_values.end(), 0.0f);
  std::fill(m_weights.begin(), m_weights.end(), 0.0f);
  // Takes the last key of each contributing curve as it is, without evaluating the curve, so the
  // clip's offset, scale and infinity types play no part. Other clips add no values.
  for (const AnimChannel& channel : m_pLibrary->GetClipChannels(clip)) {
    if (!channel.m_bContributes) continue;
    size_t a = channel.m_nAttributeIndex;
    ZYM_ASSERT(a < m_entries.size());
    if (channel.m_keys.empty()) {
      m_values[a] = 0.0f;
      m_weights[a] = 0.0f;
    } else {
      m_values[a] = channel.m_keys.back().m_value.ToFloat();
      // A weight of 1 makes the division of a normalised entry leave the value unchanged.
      m_weights[a] = 1.0f;
    }
  }
  float remembered = m_clipStates[clip].m_fWeight;
  // A clip of weight 0 would be left out of the mask and its end values would not be written, so
  // it counts as weighted while the mask is rebuilt.
  SetClipWeight(clip, 1.0f);
  if (m_bMaskStale) RebuildMask();
  // Restoring a weight of 0 marks the mask stale again for the next evaluation, while the write
  // below still uses the one just built.
  SetClipWeight(clip, remembered);
  WriteFields();
  return ZYM_OK;
}
