// 포미 주차: the process entry. Start-up and the window are the application
// shell's; here each feature registers its screens, dialogs, handlers and
// script commands with the shell.
#include "admin/register_admin.h"
#include "app/program.h"
#include "desk/register_desk.h"
#include "records/register_records.h"

int main(int argc, char** argv) {
    pomi::ProgramParts parts;
    pomi::register_desk(parts.registry);
    pomi::register_records(parts.registry);
    pomi::register_admin(parts.registry);
    pomi::run_program(argc, argv, parts);
}
