// 포미 주차: the process entry. Start-up and the window are the application
// shell's; here the screens of the layers above it are wired in.
#include "app/app.h"
#include "app/program.h"

int main(int argc, char** argv) {
    pomi::ProgramParts parts;
    parts.wire_screens = [](pomi::App&) {};
    pomi::run_program(argc, argv, parts);
}
