/*
 * Loads libzip at run time rather than linking it, and fills a ZipLibrary with the functions the
 * workbook reader calls. zipLibrary() loads on its first call and keeps the outcome for the
 * program's life, so later calls see the same table or the same failure message.
 */
#include "data/ZipLibrary.h"

#include <dlfcn.h>

namespace vadem::data {
namespace {

struct Loaded {
    ZipLibrary functions;
    std::string why;  // empty when every function was found
};

// Stores the symbol's address, cast to the pointer type of its field, and returns whether it was
// found; when it was not, `why` names that symbol.
template <typename F>
bool find(void* handle, const char* name, F& to, std::string& why) {
    to = reinterpret_cast<F>(dlsym(handle, name));
    if (!to) why = std::string(VADEM_LIBZIP_SONAME " lacks ") + name;
    return to != nullptr;
}

Loaded load() {
    Loaded l;
    // Never closed: the reader's zips live as long as the program may.
    void* h = dlopen(VADEM_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        l.why = VADEM_LIBZIP_SONAME
            " (libzip, which reads workbooks) cannot be loaded: install "
            "it, or save the sheet as CSV and give that";
        return l;
    }
    // The && chain stops at the first symbol not found, so `why` names just that one; its value is
    // dropped because a non-empty `why` alone marks the failure.
    ZipLibrary& z = l.functions;
    (void)(find(h, "zip_open_from_source", z.openFromSource, l.why) &&
           find(h, "zip_source_file_create", z.sourceFileCreate, l.why) &&
           find(h, "zip_source_buffer_create", z.sourceBufferCreate, l.why) &&
           find(h, "zip_source_free", z.sourceFree, l.why) &&
           find(h, "zip_discard", z.discard, l.why) && find(h, "zip_fopen", z.fopen, l.why) &&
           find(h, "zip_fread", z.fread, l.why) && find(h, "zip_fclose", z.fclose, l.why) &&
           find(h, "zip_file_get_error", z.fileGetError, l.why) &&
           find(h, "zip_error_init", z.errorInit, l.why) &&
           find(h, "zip_error_fini", z.errorFini, l.why) &&
           find(h, "zip_error_code_zip", z.errorCodeZip, l.why) &&
           find(h, "zip_error_strerror", z.errorStrerror, l.why));
    return l;
}

}  // namespace

const ZipLibrary* zipLibrary(std::string& why) {
    // A function-local static, so load() runs once, on the first call; a failed load is not
    // retried, and each later call gets the same message.
    static const Loaded loaded = load();
    if (!loaded.why.empty()) {
        why = loaded.why;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace vadem::data
