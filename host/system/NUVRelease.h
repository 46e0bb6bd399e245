// NUVRelease.h
// Texts and arrays that the host hands out are allocated here and released here, never by the caller's
// own delete, and holders that release them on every path.
#pragma once
#include "NUVSystemExport.h"
#include "NUVUnicodeString.h"

// Allocation, for host services that hand out results.
NUVSYSTEM_EXPORT NUVUnicodeString* NUVNewString(const NUVUnicodeString& s);
NUVSYSTEM_EXPORT NUVUnicodeString** NUVNewStringArray(unsigned int count);  // count null slots
NUVSYSTEM_EXPORT NUVUnicodeString* NUVNewStringValueArray(unsigned int count);
NUVSYSTEM_EXPORT int* NUVNewIntArray(unsigned int count);

// Release; each sets its argument to null (count to 0 for arrays). Null is fine.
NUVSYSTEM_EXPORT void NUVReleaseString(NUVUnicodeString*& s);
NUVSYSTEM_EXPORT void NUVReleaseStringArray(unsigned int& count, NUVUnicodeString**& names);   // each string and the array
NUVSYSTEM_EXPORT void NUVReleaseStringValueArray(NUVUnicodeString*& values);                   // an array of texts (not pointers)
NUVSYSTEM_EXPORT void NUVReleaseIntArray(int*& values);

// Holds an out text; releases what it holds when it goes.
class NUVSYSTEM_EXPORT NUVOwnedString {
public:
  NUVOwnedString() = default;
  explicit NUVOwnedString(NUVUnicodeString* s) : s_(s) {}
  ~NUVOwnedString() { NUVReleaseString(s_); }
  NUVOwnedString(const NUVOwnedString&) = delete;
  NUVOwnedString& operator=(const NUVOwnedString&) = delete;
  NUVUnicodeString*& Out() { NUVReleaseString(s_); return s_; }   // for a call's out text
  NUVUnicodeString* Get() const { return s_; }
  bool IsPresent() const { return s_ != nullptr; }
  bool IsPresentAndNotEmpty() const { return s_ && !s_->IsEmpty(); }
  NUVUnicodeString Value() const { return s_ ? *s_ : NUVUnicodeString(); }

private:
  NUVUnicodeString* s_ = nullptr;
};

// Holds a count and an array of text pointers, by reference to the caller's variables, so it may be
// built before or after the call that fills them; releases strings and array when it goes.
class NUVSYSTEM_EXPORT NUVOwnedStrings {
public:
  NUVOwnedStrings(unsigned int& count, NUVUnicodeString**& names) : count_(count), names_(names) {}
  ~NUVOwnedStrings() { NUVReleaseStringArray(count_, names_); }
  NUVOwnedStrings(const NUVOwnedStrings&) = delete;
  NUVOwnedStrings& operator=(const NUVOwnedStrings&) = delete;

private:
  unsigned int& count_;
  NUVUnicodeString**& names_;
};

// Holds an array of texts by value (import names) and releases it.
class NUVSYSTEM_EXPORT NUVOwnedStringValues {
public:
  explicit NUVOwnedStringValues(NUVUnicodeString*& values) : values_(values) {}
  ~NUVOwnedStringValues() { NUVReleaseStringValueArray(values_); }
  NUVOwnedStringValues(const NUVOwnedStringValues&) = delete;
  NUVOwnedStringValues& operator=(const NUVOwnedStringValues&) = delete;

private:
  NUVUnicodeString*& values_;
};

// Holds an int array handed out by the host and releases it.
class NUVSYSTEM_EXPORT NUVOwnedInts {
public:
  explicit NUVOwnedInts(int*& values) : values_(values) {}
  ~NUVOwnedInts() { NUVReleaseIntArray(values_); }
  NUVOwnedInts(const NUVOwnedInts&) = delete;
  NUVOwnedInts& operator=(const NUVOwnedInts&) = delete;

private:
  int*& values_;
};
