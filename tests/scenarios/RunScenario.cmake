# Runs one scenario script through the scenario runner and compares its standard output
# with the expected file, byte for byte. A line "# expect-exit: N" in the script sets the
# expected exit status (0 otherwise).
# EMULATOR, when given, runs the runner (Wine for the Windows build).
#   cmake -DRUNNER=... [-DEMULATOR=...] -DSCRIPT=... -DEXPECTED=... -DWORKDIR=... -P RunScenario.cmake
file(STRINGS "${SCRIPT}" exitLine REGEX "^# expect-exit: [0-9]+$")
set(expectedExit 0)
if(exitLine)
    string(REGEX REPLACE "^# expect-exit: ([0-9]+)$" "\\1" expectedExit "${exitLine}")
endif()
# A line "# scratch: register" runs the script in a folder of its own holding a copy of the
# sample register and the CSV files beside the script: the scripts that update the register
# must not change the one every other table reads.
file(STRINGS "${SCRIPT}" scratchLine REGEX "^# scratch: register$")
if(scratchLine)
    get_filename_component(name "${SCRIPT}" NAME_WE)
    get_filename_component(scriptDir "${SCRIPT}" DIRECTORY)
    set(scratch "${WORKDIR}/scenario-scratch/${name}")
    file(REMOVE_RECURSE "${scratch}")
    file(MAKE_DIRECTORY "${scratch}")
    file(COPY "${WORKDIR}/data" DESTINATION "${scratch}")
    file(GLOB csvs "${scriptDir}/*.csv")
    if(csvs)
        file(COPY ${csvs} DESTINATION "${scratch}")
    endif()
    set(WORKDIR "${scratch}")
endif()
execute_process(
    COMMAND ${EMULATOR} "${RUNNER}" "${SCRIPT}"
    WORKING_DIRECTORY "${WORKDIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL expectedExit)
    message(FATAL_ERROR "exit status ${status}, expected ${expectedExit}\nstderr:\n${err}\nstdout:\n${out}")
endif()
if(NOT out STREQUAL expected)
    file(WRITE "${SCRIPT}.actual" "${out}")
    message(FATAL_ERROR "output differs from ${EXPECTED} (actual written to ${SCRIPT}.actual)\n--- actual:\n${out}\n--- expected:\n${expected}\nstderr:\n${err}")
endif()
