// NUVRelease.cpp
#include "NUVRelease.h"

// Pairs each kind of allocation with the form of delete that matches it. A zero count gives null
// instead of an empty array, and a release nulls the caller's variable, so a second release does
// nothing.
NUVUnicodeString* NUVNewString(const NUVUnicodeString& s) { return new NUVUnicodeString(s); }

NUVUnicodeString** NUVNewStringArray(unsigned int count) {
  if (count == 0) return nullptr;
  return new NUVUnicodeString*[count]();
}

NUVUnicodeString* NUVNewStringValueArray(unsigned int count) {
  if (count == 0) return nullptr;
  return new NUVUnicodeString[count];
}

int* NUVNewIntArray(unsigned int count) {
  if (count == 0) return nullptr;
  return new int[count]();
}

void NUVReleaseString(NUVUnicodeString*& s) {
  delete s;
  s = nullptr;
}

void NUVReleaseStringArray(unsigned int& count, NUVUnicodeString**& names) {
  if (names) {
    // Slots never filled are null from the allocation, and delete ignores null.
    for (unsigned int i = 0; i < count; ++i) delete names[i];
    delete[] names;
  }
  names = nullptr;
  count = 0;
}

void NUVReleaseStringValueArray(NUVUnicodeString*& values) {
  delete[] values;
  values = nullptr;
}

void NUVReleaseIntArray(int*& values) {
  delete[] values;
  values = nullptr;
}
