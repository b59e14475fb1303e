// vadem-script: drives the program's windows from a scenario script, without a screen.
#include <fstream>
#include <iostream>

#include "ScriptRunner.h"
#include "base/Paths.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    // The same bytes on every platform: scenario tables compare the output byte for byte.
    vadem::console::useUtf8Streams();
    const std::vector<std::string> args = vadem::console::utf8Arguments(argc, argv);
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        std::cout << "usage: vadem-script [SCRIPT]\n"
                     "Runs the program's start-up with data/ from the current folder, then the\n"
                     "commands of SCRIPT (or standard input), one per line; prints what the\n"
                     "script asks with 'print'. Exit status: 0 done, 1 the register could not\n"
                     "be loaded, 2 a bad line.\n";
        return args.size() > 1 ? 2 : 0;
    }
    vadem::script::ScriptRunner runner(std::cout, std::cerr);
    int status = 0;
    if (args.size() == 1) {
        std::ifstream in(vadem::pathFromUtf8(args[0]));
        if (!in) {
            std::cerr << "vadem-script: cannot open " << args[0] << '\n';
            return 2;
        }
        status = runner.run(in, "data");
    } else {
        status = runner.run(std::cin, "data");
    }
    std::cout.flush();
    return status;
}
