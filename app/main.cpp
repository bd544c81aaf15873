// Program entry: hands over to the start-up module.
#include "app/Startup.h"

int main(int argc, char** argv) {
    return tarvi::RunProgram(argc, argv);
}
