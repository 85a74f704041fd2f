// The control's class registration under <root>\Software\Classes: the class
// with its in-process server, threading model, program id and control mark,
// and the program id's class.
#pragma once

#include <windows.h>

#include <string>

// root is HKEY_CURRENT_USER (per user, no administrator needed) or
// HKEY_LOCAL_MACHINE (for systems that read machine-wide classes only).
HRESULT RegisterViewerClass(HKEY root, const std::wstring& serverPath);
// Removes what RegisterViewerClass wrote; S_OK also when nothing was there.
HRESULT UnregisterViewerClass(HKEY root);
// The root a DllInstall command line names: "machine" or "user" (also an
// empty or missing line); null for anything else.
HKEY RegistrationRootFor(const wchar_t* commandLine);
