// The process-wide default storage through which files are opened by name,
// and the counter that silences reports of files that fail to open.
#pragma once

#include "XBase/IXStorage.h"

// The default storage, without an added reference. When none is set, the
// default host instance becomes the default, created if need be.
IXStorage* ZymGetDefaultStorage();
// Replaces the default storage (null clears it); it is held with a reference.
void ZymSetDefaultStorage(IXStorage* pStorage);
// true raises, false lowers the suppression counter of file-open warnings.
void ZymSuppressFileOpenWarnings(bool bSuppress);
// Whether file-open warnings are currently suppressed (counter non-zero).
bool ZymAreFileOpenWarningsSuppressed();
