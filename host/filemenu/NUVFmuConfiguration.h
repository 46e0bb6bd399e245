// NUVFmuConfiguration.h
// Where the file menu's compatibility level and development flags are configured: environment
// variables first, then the file "filemenu.conf" of the host's data folder ("key=value" lines).
// A value that is not understood is ignored with one warning on the standard error.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <string>

namespace NUVFmuConfiguration {

// The name of the configuration file inside the data folder.
inline constexpr char FileName[] = "filemenu.conf";

// A switch: "1" on, "0" off. False when the variable is undefined or its value is not a switch.
NUVFILEMENUHOST_EXPORT bool EnvironmentSwitch(const char* variable, bool& on);
NUVFILEMENUHOST_EXPORT bool FileSwitch(const std::string& key, bool& on);
// A level: a decimal number of at least 0.
NUVFILEMENUHOST_EXPORT bool EnvironmentLevel(const char* variable, int& level);
NUVFILEMENUHOST_EXPORT bool FileLevel(const std::string& key, int& level);

}  // namespace NUVFmuConfiguration
