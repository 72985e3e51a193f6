// Where the readers get their bytes: the decrypting reader and the path
// resolution. Kept behind two functions so the readers do not care which
// layer provides them.
#pragma once

#include <string>

namespace host {
namespace detail {

// The whole file, decrypted when it carries the sign; null and *size 0 when it
// cannot be read. The caller frees the buffer with delete[].
unsigned char* readDecryptedFile(const char* path, unsigned long* size);

// The full path the engine would open for `name`.
std::string fullPathFor(const char* name);

}  // namespace detail
}  // namespace host
