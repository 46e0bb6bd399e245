// NUVIID.h
// Interface and class identifiers.
#pragma once
#include "NUVObjectModelExport.h"
#include <cstdint>
#include <cstring>

struct NUVOBJECTMODEL_EXPORT NUVIID {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};
using NUVCLSID = NUVIID;

inline bool operator==(const NUVIID& a, const NUVIID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator!=(const NUVIID& a, const NUVIID& b) { return !(a == b); }
inline bool operator<(const NUVIID& a, const NUVIID& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

// The null identifier.
constexpr NUVIID NUVIID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// The registry form of an identifier, "{A7053ABC-99CE-11D4-A389-00D0B7AC7ADB}".
NUVOBJECTMODEL_EXPORT const char* NUVIIDText(const NUVIID& iid, char (&buffer)[40]);
