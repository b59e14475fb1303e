// vadem-script: drives the program's windows from a scenario script, without a screen.
#include <fstream>
#include <iostream>

#include "ScriptRunner.h"

int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cout << "usage: vadem-script [SCRIPT]\n"
                     "Runs the program's start-up with data/ from the current folder, then the\n"
                     "commands of SCRIPT (or standard input), one per line; prints what the\n"
                     "script asks with 'print'. Exit status: 0 done, 1 the register could not\n"
                     "be loaded, 2 a bad line.\n";
        return argc > 2 ? 2 : 0;
    }
    vadem::script::ScriptRunner runner(std::cout, std::cerr);
    if (argc == 2) {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "vadem-script: cannot open " << argv[1] << '\n';
            return 2;
        }
        return runner.run(in, "data");
    }
    return runner.run(std::cin, "data");
}
