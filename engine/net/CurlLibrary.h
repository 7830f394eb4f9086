// libcurl, opened the first time a transfer is made: a run that never goes on the
// network (headless play, most tests, the game offline) never loads it, nor the
// thirty-odd libraries it brings along (TLS, Kerberos, LDAP, SSH...), each of which
// costs every process start-up its mapping and symbol binding.
//
// Internal to engine/net's .cpp files. The functions are curl's own, found by name in
// the library; call them through curl() only once open() has said yes (every call
// site works on a handle, and handles exist only once the library is open).
#pragma once

#include <curl/curl.h>

namespace engine::net {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;

    // Opens the library and curl's global state on the first call; false (logged
    // once) when it cannot be opened: transfers then fail to start.
    static bool open();
};

// The functions; valid once CurlLibrary::open() returned true.
const CurlLibrary& curl();

}  // namespace engine::net
