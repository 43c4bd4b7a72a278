// 포미 주차: the process entry. Start-up and the window are the application
// shell's; here the screens of the layers above it are wired in.
#include "app/app.h"
#include "app/program.h"
#include "desk/desk_dialogs.h"
#include "desk/desk_panels.h"

int main(int argc, char** argv) {
    pomi::ProgramParts parts;
    parts.wire_screens = [](pomi::App& app) {
        pomi::install_desk_panels(app.hooks.panels);
        pomi::wire_desk_dialogs(app.hooks);
    };
    pomi::run_program(argc, argv, parts);
}
