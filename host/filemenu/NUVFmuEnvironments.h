// NUVFmuEnvironments.h
// Identifiers of the file menu's document environments, as the host's file-menu services, settings
// and preferences know them. They live in a namespace because the environments' own classes carry
// the same names.
#pragma once

namespace NUVFmu {

// The DLName document environment.
inline constexpr char NUVFmuDLNameDocEnv[] = "NUVFmuDLNameDocEnv";
// The host's document environment of physical folders.
inline constexpr char NUVFmuFileDocEnv[] = "File";

}  // namespace NUVFmu
