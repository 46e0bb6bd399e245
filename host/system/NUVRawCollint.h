// NUVRawCollint.h
#pragma once
#include "NUVRawColl.h"
