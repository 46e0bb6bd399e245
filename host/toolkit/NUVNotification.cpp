// NUVNotification.cpp
#include "NUVNotification.h"

// Defines the metaclass of the notification class, chained to NUVBaseUnknown's.
NUV_TOOLKIT_CLASS_IMPL(NUVNotification, NUVBaseUnknown)

NUVNotification::~NUVNotification() = default;
