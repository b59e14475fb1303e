// vadem-data: the register between CSV and the program's ten data files.
#include <iostream>
#include <string>
#include <vector>

#include "data/DataTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = vadem::data::runDataTool(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
