#pragma once

#include <zip.h>

#include <string>

namespace vadem::data {

// libzip, loaded when the first workbook is opened rather than when a program starts: it
// brings a cryptography library whose reading costs a cold start of the program more than
// 10 ms, and most starts open no workbook. The functions the workbook reader calls.
struct ZipLibrary {
    decltype(&::zip_open_from_source) openFromSource = nullptr;
    decltype(&::zip_source_file_create) sourceFileCreate = nullptr;
    decltype(&::zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&::zip_source_free) sourceFree = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_fopen) fopen = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_file_get_error) fileGetError = nullptr;
    decltype(&::zip_error_init) errorInit = nullptr;
    decltype(&::zip_error_fini) errorFini = nullptr;
    decltype(&::zip_error_code_zip) errorCodeZip = nullptr;
    decltype(&::zip_error_strerror) errorStrerror = nullptr;
};

// The library, loaded on the first call; nullptr with `why` set when it cannot be.
const ZipLibrary* zipLibrary(std::string& why);

}  // namespace vadem::data
