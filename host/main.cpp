/*
 * Hands the command line to runHost and returns its exit code.
 */
#include "host_program.hpp"

int main(int argc, char** argv) {
    return runHost(argc, argv);
}
