// NUVIID.cpp
#include "NUVIID.h"

#include <cstdio>

const char* NUVIIDText(const NUVIID& iid, char (&buffer)[40]) {
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(iid.data1), static_cast<unsigned>(iid.data2), static_cast<unsigned>(iid.data3),
                iid.data4[0], iid.data4[1], iid.data4[2], iid.data4[3], iid.data4[4], iid.data4[5], iid.data4[6],
                iid.data4[7]);
  return buffer;
}
