#pragma once
// The C boundary of the engine's core library: texts are NUL-terminated UTF-8, and the
// 16-byte result carries a text pointer at offset 0 and a signed 32-bit code at offset 8.

#include <cstddef>
#include <cstdint>

extern "C" {
struct CoreResult {
    char* text;
    int32_t code;
};
}

static_assert(sizeof(CoreResult) == 16);
static_assert(offsetof(CoreResult, text) == 0);
static_assert(offsetof(CoreResult, code) == 8);

extern "C" {
using GetVersionFn = char* (*)();
using GetStatusFn = CoreResult (*)();
using GetPrefsFn = CoreResult (*)();
using StartPrefsFn = CoreResult (*)(char* prefs, char* reserved);
using LoginByAuthKeyFn = int32_t (*)(char* args);
using LoginByWebFn = CoreResult (*)(char* args);
using LogoutFn = int32_t (*)();
}
