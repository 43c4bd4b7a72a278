// 포미 주차: the process entry. Start-up and the window are the application
// shell's; here each feature registers its screens, dialogs, handlers and
// script commands with the shell.
#include "admin/register_admin.h"
#include "app/program.h"
#include "desk/register_desk.h"
#include "online/https_client.h"
#include "platform/library_search.h"
#include "program_online.h"
#include "records/register_records.h"

int main(int argc, char** argv) {
    pomi::platform::narrow_library_search();  // before anything loads a library
    pomi::prepare_https();  // before any thread starts
    pomi::ProgramParts parts;
    pomi::register_desk(parts.registry);
    pomi::register_records(parts.registry);
    pomi::register_admin(parts.registry);
    parts.online = pomi::program_online_config();
    pomi::run_program(argc, argv, parts);
}
