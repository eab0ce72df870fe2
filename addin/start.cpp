// Start and stop of the add-in: registers the command KARVO_TEST_FUNCTION and
// its push button in the TOOLS menu.
#include "addin.h"

extern "C" {

const ProWchar msg_file[] = L"msg_user.txt";

uiCmdAccessState collect_access(uiCmdAccessMode /*access_mode*/) { return ACCESS_AVAILABLE; }

int user_initialize(int argc, char* /*argv*/[], char* /*version*/, char* /*build*/, ProWchar /*err_buff*/[]) {
    // Null until the host writes an identifier: a failed registration then
    // hands the push button a null identifier, which the host refuses.
    uiCmdCmdId cmd_id = NULL;

    // None of these statuses changes the start: whatever the host accepted
    // stays registered, and the start reports success.
    setup_resource_path(argc);
    ProCmdActionAdd("KARVO_TEST_FUNCTION", collect_features_action, 5, collect_access, PRO_B_TRUE, PRO_B_TRUE,
                    &cmd_id);
    ProMenubarmenuPushbuttonAdd("TOOLS", "KARVO_TEST_FUNCTION", "TEST", "TEST", NULL, PRO_B_FALSE, cmd_id,
                                msg_file);
    return PRO_TK_NO_ERROR;
}

void user_terminate(void) {}

}  // extern "C"
