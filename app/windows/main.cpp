/*
 * Runs the Windows program on its UTF-16 command line and returns its exit status.
 */
#include "WindowsMain.h"

int main() {
    return vadem::app::runWindowsProgram(vadem::app::commandLineArguments());
}
