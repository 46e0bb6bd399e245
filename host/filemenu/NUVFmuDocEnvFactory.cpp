// NUVFmuDocEnvFactory.cpp
#include "NUVFmuDocEnvFactory.h"

// Refuses every environment name by default; a derived factory must override both methods to
// contribute an environment.
NUVFmuDocEnvFactory::NUVFmuDocEnvFactory() = default;
NUVFmuDocEnvFactory::~NUVFmuDocEnvFactory() = default;

bool NUVFmuDocEnvFactory::HandlesEnvironment(const NUVUnicodeString&) { return false; }
NUVIFmuDocEnv* NUVFmuDocEnvFactory::CreateEnvironment(const NUVUnicodeString&) { return nullptr; }
