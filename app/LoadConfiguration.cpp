// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <windows.h>

#include <cstddef>

// The program file's load configuration. GNU ld has no option for it and, up to 2.40, does not
// fill in the directory entry for a structure of this name either: the build points the entry at
// the section that holds it. Its one setting that matters: the DLLs that the program's
// own imports pull in are looked for in the system folder only (Windows 10 1607 on), never in the
// folder the program was started from, which may be a Downloads folder with anything in it.
namespace {
struct LoadConfiguration {
    DWORD size;
    DWORD timeDateStamp;
    WORD majorVersion;
    WORD minorVersion;
    DWORD globalFlagsClear;
    DWORD globalFlagsSet;
    DWORD criticalSectionDefaultTimeout;
    ULONG_PTR deCommitFreeBlockThreshold;
    ULONG_PTR deCommitTotalFreeThreshold;
    ULONG_PTR lockPrefixTable;
    ULONG_PTR maximumAllocationSize;
    ULONG_PTR virtualMemoryThreshold;
#ifdef _WIN64
    ULONG_PTR processAffinityMask;
    DWORD processHeapFlags;
#else
    DWORD processHeapFlags;
    ULONG_PTR processAffinityMask;
#endif
    WORD csdVersion;
    WORD dependentLoadFlags;
    ULONG_PTR editList;
    ULONG_PTR securityCookie;
    ULONG_PTR seHandlerTable;
    ULONG_PTR seHandlerCount;
};
static_assert(offsetof(LoadConfiguration, dependentLoadFlags) == (sizeof(void*) == 8 ? 0x4E : 0x36));
} // namespace

extern "C" __attribute__((used, section(".lcfg"))) const LoadConfiguration _load_config_used = {
    .size = sizeof(LoadConfiguration),
    .dependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32,
};

