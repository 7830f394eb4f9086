/*
 * Loads libcurl at run time and fills one table of function pointers from it. The first
 * CurlLibrary::open runs openOnce, which opens the library, binds each function and starts curl's
 * global state; curl() then hands out that same table.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/base/Log.h"

namespace engine::net {

namespace {

CurlLibrary functions;

// curl's global state, ended with the process as it was begun: once.
struct GlobalState {
    // Set only when global_init succeeded, so the destructor never calls through a null pointer in
    // a run that didn't load curl.
    bool begun = false;
    ~GlobalState() {
        if (begun) functions.global_cleanup();
    }
} globalState;

// Finds every function by name; false at the first one missing.
bool bind(void* library) {
    // decltype of the parameter is a reference type, hence the remove_reference before casting to
    // the function pointer type.
    auto find = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        return function != nullptr;
    };
    CurlLibrary& f = functions;
    return find(f.global_init, "curl_global_init") && find(f.global_cleanup, "curl_global_cleanup") &&
           find(f.easy_init, "curl_easy_init") && find(f.easy_cleanup, "curl_easy_cleanup") &&
           find(f.easy_setopt, "curl_easy_setopt") && find(f.easy_getinfo, "curl_easy_getinfo") &&
           find(f.easy_strerror, "curl_easy_strerror") && find(f.multi_init, "curl_multi_init") &&
           find(f.multi_cleanup, "curl_multi_cleanup") && find(f.multi_add_handle, "curl_multi_add_handle") &&
           find(f.multi_remove_handle, "curl_multi_remove_handle") && find(f.multi_perform, "curl_multi_perform") &&
           find(f.multi_info_read, "curl_multi_info_read");
}

// The library handle is never closed, as the table's pointers lead into it until the process ends.
bool openOnce() {
    // The library's versioned name, as the linker would have recorded it.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        logWarning("network: libcurl cannot be opened (%s); nothing can be fetched", dlerror());
        return false;
    }
    if (!bind(library)) {
        logWarning("network: libcurl lacks a function the game needs; nothing can be fetched");
        return false;
    }
    globalState.begun = functions.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return globalState.begun;
}

}  // namespace

bool CurlLibrary::open() {
    // A local static runs openOnce a single time and keeps its answer, so a failure isn't retried.
    static const bool opened = openOnce();
    return opened;
}

const CurlLibrary& curl() { return functions; }

}  // namespace engine::net
