// The class factory of the viewer control.
#pragma once

#include <objbase.h>

// A new factory with one reference for the caller; null without memory.
IClassFactory* NewViewerClassFactory();
