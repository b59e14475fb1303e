// The program: the main window on the register in data/ of the working directory, and the
// campaign window whenever the main window opens it. It ends when its last window closes.
#include "ProgramMain.h"

int main(int argc, char** argv) {
    return vadem::app::runProgram(argc, argv);
}
