// Small free functions of the host: writable-directory paths, directory
// creation, a millisecond clock, memory figures, platform code, debug switch,
// UTF-8 character length and MD5. They keep no state and take no lock.
#pragma once

#include <cstdio>
#include <string>

// The writable directory followed by relativePath, after creating the
// directories on the way; "" for null.
std::string GetWriteableFullPath(const char* relativePath);

// fopen of the path as given, then of the path under the writable directory
// (whose directories are created). Null when both fail or an argument is null.
FILE* CQfopen(const char* path, const char* mode);

// Creates every directory along a path whose parts are separated by '/' or
// '\\' (joined again with `separator`). Directories are made with normal
// permissions and existing ones are left as they are. True unless the deepest
// directory is missing and cannot be created; an empty path gives true.
bool MakeSureDirectoryExist(const char* path, char separator = '/');

// Milliseconds since the epoch, modulo 2^32.
unsigned int TimeGet();

// In MiB: the process's resident memory; the system's free memory; and its
// free, active, inactive and unevictable or kernel-held memory together.
// A figure that cannot be read is 0.
void GetMemStatus(float& resident, float& free, float& total);

// 3, the platform code the remote services know this client by.
int GetPlatformType();

// 0: the release setting.
int GetDebug();

// The byte length of the UTF-8 character starting at text[position]: 0 for
// the terminating zero, 1 for ASCII and for a stray continuation byte, 2-4 by
// the lead byte, but never more than the bytes left before the terminating
// zero. 0 for a null text or a negative position; a position past the
// terminating zero is the caller's to refuse (the script binding gives 0).
int getUTF8CharaterByteLen(const char* text, int position);

// The MD5 digest of the text (up to its terminating zero) as 32 lower-case
// hexadecimal digits; "" for null.
std::string MD5(const char* text);
