// SPDX-License-Identifier: MIT
// A stand-in for libcanberra.so.0 that plays nothing: each call the helper makes is one
// line in the file named by $TAVRO_CANBERRA_LOG. Tests put its folder first on
// LD_LIBRARY_PATH, where the helper's loader finds it instead of the real library.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct ca_context {
    int unused;
};

namespace {
void Log(const char* what, const char* detail = "") {
    const char* path = std::getenv("TAVRO_CANBERRA_LOG");
    if (path == nullptr) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s%s%s\n", what, *detail ? " " : "", detail);
        std::fclose(file);
    }
}
}  // namespace

extern "C" {
int ca_context_create(ca_context** c) {
    *c = new ca_context{};
    Log("create");
    return 0;
}

int ca_context_destroy(ca_context* c) {
    delete c;
    Log("destroy");
    return 0;
}

int ca_context_change_props(ca_context*, ...) { return 0; }

int ca_context_play(ca_context*, uint32_t id, ...) {
    va_list properties;
    va_start(properties, id);
    const char* event = "";
    const char* file = nullptr;
    while (const char* key = va_arg(properties, const char*)) {
        const char* value = va_arg(properties, const char*);
        if (std::strcmp(key, "event.id") == 0) event = value;
        if (std::strcmp(key, "media.filename") == 0) file = value;
    }
    va_end(properties);
    if (file != nullptr) {
        Log("play file", file);
    } else {
        Log("play", event);
    }
    return 0;
}

int ca_context_cancel(ca_context*, uint32_t) {
    Log("cancel");
    return 0;
}
}
