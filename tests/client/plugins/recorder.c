/* A configuration-tool plug-in for the launcher's tests: it records the
 * arguments it is called with (one per line) in the file that
 * VESK_PLUGIN_RECORD names, then, when VESK_PLUGIN_HOLD names a file, waits
 * up to 30 seconds for that file to appear, so that a test can look at the
 * process list while the plug-in runs. PLUGIN_TAG names the build; the
 * entry point is runEx, run or none (PLUGIN_ENTRY). */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int record(HINSTANCE instance, const char* address, const char* user, const char* password,
                  const char* const* options) {
    const char* path = getenv("VESK_PLUGIN_RECORD");
    const char* hold = getenv("VESK_PLUGIN_HOLD");
    if (path) {
        FILE* file = fopen(path, "a");
        if (file) {
            fprintf(file, "plugin=%s\n", PLUGIN_TAG);
            fprintf(file, "instance=%s\n", instance ? "set" : "null");
            fprintf(file, "address=%s\nuser=%s\npassword=%s\n", address, user, password);
            for (; options && *options; options += 2)
                fprintf(file, "option=%s=%s\n", options[0], options[1] ? options[1] : "(null)");
            fprintf(file, "end\n");
            fclose(file);
        }
    }
    if (hold) {
        for (int i = 0; i < 3000 && access(hold, F_OK) != 0; ++i)
            usleep(10000);
    }
    return 0;
}

#if PLUGIN_ENTRY == 1
int WINAPI runEx(HINSTANCE instance, const char* address, const char* user, const char* password,
                 const char* const* options) {
    return record(instance, address, user, password, options);
}
#elif PLUGIN_ENTRY == 2
int WINAPI run(HINSTANCE instance, const char* address, const char* user, const char* password,
               const char* const* options) {
    return record(instance, address, user, password, options);
}
#else
int WINAPI other(void) {
    return record(0, "", "", "", 0);
}
#endif
