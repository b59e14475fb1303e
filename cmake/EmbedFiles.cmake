# Turns resource files into C++ sources at build time, byte for byte (CR LF included),
# so the program carries its texts and needs no files beside it.
#
# vadem_embed_files(<output.cpp> NAMESPACE <ns> FUNCTION <fn> FILES <key>=<path> ...)
# generates `std::string_view <ns>::<fn>(std::string_view key)` returning the bytes of
# the file registered under `key`, or an empty view for an unknown key.
function(vadem_embed_files output)
    cmake_parse_arguments(ARG "" "NAMESPACE;FUNCTION" "FILES" ${ARGN})
    set(deps "")
    set(pairs "")
    foreach(item IN LISTS ARG_FILES)
        string(REPLACE "=" ";" kv "${item}")
        list(GET kv 0 key)
        list(GET kv 1 path)
        list(APPEND deps "${path}")
        list(APPEND pairs "${key}=${path}")
    endforeach()
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DNAMESPACE=${ARG_NAMESPACE}"
                "-DFUNCTION=${ARG_FUNCTION}" "-DPAIRS=${pairs}"
                -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFilesRun.cmake"
        DEPENDS ${deps} "${PROJECT_SOURCE_DIR}/cmake/EmbedFilesRun.cmake"
        VERBATIM)
endfunction()
