// vadem-data: the register between CSV and the program's ten data files.
#include <iostream>
#include <string>
#include <vector>

#include "data/DataTool.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    vadem::console::useUtf8Streams();
    const std::vector<std::string> args = vadem::console::utf8Arguments(argc, argv);
    int status = vadem::data::runDataTool(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout && status == vadem::data::kExitOk) status = vadem::data::kExitFindings;
    return status;
}
