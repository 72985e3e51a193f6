// The pomelo client's own library, opened by the first client: Jansson.
// OpenSSL and libuv, which the client shares with WebSocket, are opened by
// transport/src/lazy_libraries.cpp. Every function of Jansson that the
// client calls is defined here.
#include <jansson.h>

#include "lazy/library.h"

namespace {
lazy::Library libjansson("libjansson.so.4");
}  // namespace

// libjansson.so.4
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_array, (void), ())
LUMIRA_LAZY_FUNCTION(libjansson, int, json_array_append_new, (json_t * array, json_t* value), (array, value))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_array_get, (const json_t* array, size_t index), (array, index))
LUMIRA_LAZY_FUNCTION(libjansson, size_t, json_array_size, (const json_t* array), (array))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_deep_copy, (const json_t* value), (value))
LUMIRA_LAZY_FUNCTION(libjansson, void, json_delete, (json_t * json), (json))
LUMIRA_LAZY_FUNCTION(libjansson, char*, json_dumps, (const json_t* json, size_t flags), (json, flags))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_integer, (json_int_t value), (value))
LUMIRA_LAZY_FUNCTION(libjansson, json_int_t, json_integer_value, (const json_t* integer), (integer))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_loadb,
                     (const char* buffer, size_t buflen, size_t flags, json_error_t* error),
                     (buffer, buflen, flags, error))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_loads, (const char* input, size_t flags, json_error_t* error),
                     (input, flags, error))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_null, (void), ())
LUMIRA_LAZY_FUNCTION(libjansson, double, json_number_value, (const json_t* json), (json))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_object, (void), ())
LUMIRA_LAZY_FUNCTION(libjansson, int, json_object_del, (json_t * object, const char* key), (object, key))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_object_get, (const json_t* object, const char* key), (object, key))
LUMIRA_LAZY_FUNCTION(libjansson, void*, json_object_iter, (json_t * object), (object))
LUMIRA_LAZY_FUNCTION(libjansson, const char*, json_object_iter_key, (void* iter), (iter))
LUMIRA_LAZY_FUNCTION(libjansson, void*, json_object_iter_next, (json_t * object, void* iter), (object, iter))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_object_iter_value, (void* iter), (iter))
LUMIRA_LAZY_FUNCTION(libjansson, void*, json_object_key_to_iter, (const char* key), (key))
LUMIRA_LAZY_FUNCTION(libjansson, int, json_object_set_new, (json_t * object, const char* key, json_t* value),
                     (object, key, value))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_real, (double value), (value))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_string, (const char* value), (value))
LUMIRA_LAZY_FUNCTION(libjansson, size_t, json_string_length, (const json_t* string), (string))
LUMIRA_LAZY_FUNCTION(libjansson, const char*, json_string_value, (const json_t* string), (string))
LUMIRA_LAZY_FUNCTION(libjansson, json_t*, json_stringn, (const char* value, size_t len), (value, len))
