// NUVFmuDevelFlags.h
// Development flags of the file menu: behaviours a site switches on before they become the default.
#pragma once
#include "NUVFileMenuHostExport.h"

class NUVFILEMENUHOST_EXPORT NUVFmuDevelFlags {
public:
  // The DLName views' new presentation (a plain listing outside tree mode, a compact search). Off by
  // default. Configured, first match wins: SetDLNameNewUI, then NUV_DLNAME_NEW_UI=1|0, then
  // "dlname.new-ui" in $NUV_HOME/filemenu.conf.
  static bool IsDLNameNewUI();
  // For tests and the host's options: 1 on, 0 off, -1 back to the configuration.
  static void SetDLNameNewUI(int on);
};
