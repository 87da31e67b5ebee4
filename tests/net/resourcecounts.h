#pragma once
// What a process holds of the system and of the main loop at one moment,
// for the tests and benchmarks that look for growth over many connects:
// Win32 handles, open file descriptors, resident memory, the heap in use,
// the message numbers the process-wide window still has to lend, its
// routes and the thread-message registrations. Winelib only.

#include <windows.h>

#include "base/messagewindow.h"
#include "base/threadmessageregistry.h"

#include <dirent.h>
#include <malloc.h>
#include <stdlib.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

struct ResourceCounts {
    // The entries of the system's handle list that belong to this process
    // (0 when the list cannot be read).
    static int64_t handlesInSystemList() {
        struct Entry {
            ULONG ownerProcess;
            BYTE objectType;
            BYTE flags;
            USHORT value;
            void* object;
            ULONG access;
        };
        struct List {
            ULONG count;
            Entry entries[1];
        };
        typedef LONG(WINAPI * QueryFunction)(ULONG, void*, ULONG, ULONG*);
        static QueryFunction query = reinterpret_cast<QueryFunction>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
        const ULONG systemHandleInformation = 16;
        if (!query)
            return 0;
        int64_t mine = 0;
        for (ULONG size = 1 << 18; size <= (1u << 26); size *= 4) {
            void* buffer = malloc(size);
            ULONG needed = 0;
            LONG status = query(systemHandleInformation, buffer, size, &needed);
            if (status == 0) {
                List* list = static_cast<List*>(buffer);
                for (ULONG i = 0; i < list->count; ++i)
                    if (list->entries[i].ownerProcess == GetCurrentProcessId())
                        ++mine;
                free(buffer);
                return mine;
            }
            free(buffer);
        }
        return 0;
    }


    int64_t handles = 0;
    int64_t descriptors = 0;
    int64_t residentBytes = 0;
    int64_t heapBytes = 0;
    int64_t freeMessages = 0;
    int64_t routes = 0;
    int64_t threadMessages = 0;

    static ResourceCounts now() {
        // The first look makes what the looking itself keeps (a handle):
        // look once before counting.
        static bool primed = false;
        if (!primed) {
            primed = true;
            now();
        }
        ResourceCounts counts;
        // Exported by kernel32 but missing from the Winelib headers.
        typedef BOOL(WINAPI * HandleCountFunction)(HANDLE, DWORD*);
        static HandleCountFunction handleCount = reinterpret_cast<HandleCountFunction>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetProcessHandleCount")));
        DWORD handleTotal = 0;
        if (handleCount && handleCount(GetCurrentProcess(), &handleTotal))
            counts.handles = handleTotal;
        // Wine answers 0 there; its list of every process's handles counts.
        if (counts.handles == 0)
            counts.handles = handlesInSystemList();
        if (DIR* folder = opendir("/proc/self/fd")) {
            while (dirent* entry = readdir(folder))
                if (entry->d_name[0] != '.')
                    ++counts.descriptors;
            closedir(folder);
            // The directory's own descriptor.
            --counts.descriptors;
        }
        if (FILE* statm = fopen("/proc/self/statm", "r")) {
            long size = 0, resident = 0;
            if (fscanf(statm, "%ld %ld", &size, &resident) == 2)
                counts.residentBytes = int64_t(resident) * sysconf(_SC_PAGESIZE);
            fclose(statm);
        }
        counts.heapBytes = int64_t(mallinfo2().uordblks);
        if (MessageWindow* window = getMessageWindow()) {
            counts.freeMessages = int64_t(window->freeMessageCount());
            counts.routes = int64_t(window->routeCount());
        }
        counts.threadMessages = int64_t(getThreadMessageRegistry().registrationCount());
        return counts;
    }

    ResourceCounts operator-(const ResourceCounts& before) const {
        ResourceCounts growth;
        growth.handles = handles - before.handles;
        growth.descriptors = descriptors - before.descriptors;
        growth.residentBytes = residentBytes - before.residentBytes;
        growth.heapBytes = heapBytes - before.heapBytes;
        // Numbers lent and not given back.
        growth.freeMessages = before.freeMessages - freeMessages;
        growth.routes = routes - before.routes;
        growth.threadMessages = threadMessages - before.threadMessages;
        return growth;
    }
};
