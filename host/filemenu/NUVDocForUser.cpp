// NUVDocForUser.cpp
#include "NUVDocForUser.h"

// Pairs a document pointer with the storage path and mode chosen for it; both are replaced
// together by SetFinalStg.
NUVDocForUser::NUVDocForUser(NUVDocument* document) : document_(document) {}

void NUVDocForUser::SetFinalStg(const NUVUnicodeString& path, int mode) {
  finalStorage_ = path;
  finalStorageMode_ = mode;
}
