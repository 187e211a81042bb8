/* The game's stand-in for the tests and the demo: a Windows program that writes what the game
 * would find when it starts: its working folder and the install record in both registry views.
 * The lines go to the file %VAEL_GAME_REPORT% names (added to its end), else to standard output,
 * each written out at once:
 *   <edition>: folder <working folder>
 *   <edition>: 32-bit view Exec = <text> (type <type>, <size> bytes)
 *   <edition>: 64-bit view: no key Software\Halvorn\ORVN
 * EDITION names the build: "game" for Play.exe, "classic" for ORVN\Play.exe. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

#ifndef EDITION
#define EDITION "game"
#endif

static FILE *report;

static void write_line(const wchar_t *line)
{
    char utf8[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL);
    if (length > 0) {
        fprintf(report, "%s: %s\n", EDITION, utf8);
        fflush(report);
    }
}

static void write_value(HKEY key, const wchar_t *view, const wchar_t *name)
{
    wchar_t data[1024] = {0};
    wchar_t line[2048];
    DWORD type = 0;
    DWORD size = sizeof data - sizeof(wchar_t);
    LONG status = RegQueryValueExW(key, name, NULL, &type, (BYTE *)data, &size);
    if (status != ERROR_SUCCESS) {
        swprintf(line, 2048, L"%ls view %ls: no value (error %ld)", view, name, status);
    } else {
        swprintf(line, 2048, L"%ls view %ls = %ls (type %lu, %lu bytes)", view, name, data,
                 type, size);
    }
    write_line(line);
}

static void write_view(REGSAM view_flag, const wchar_t *view)
{
    HKEY key;
    wchar_t line[256];
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Halvorn\\ORVN", 0, KEY_READ | view_flag,
                      &key) != ERROR_SUCCESS) {
        swprintf(line, 256, L"%ls view: no key Software\\Halvorn\\ORVN", view);
        write_line(line);
        return;
    }
    write_value(key, view, L"Exec");
    write_value(key, view, L"Path");
    RegCloseKey(key);
}

int wmain(void)
{
    wchar_t folder[MAX_PATH + 8] = L"folder ";
    const wchar_t *target = _wgetenv(L"VAEL_GAME_REPORT");
    report = target ? _wfopen(target, L"ab") : stdout;
    if (!report) {
        return 1;
    }
    GetCurrentDirectoryW(MAX_PATH, folder + wcslen(folder));
    write_line(folder);
    write_view(KEY_WOW64_32KEY, L"32-bit");
    write_view(KEY_WOW64_64KEY, L"64-bit");
    return 0;
}
