// NUVRawCollPV.h
#pragma once
#include "NUVRawColl.h"
