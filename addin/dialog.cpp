// A dialog action that empties the selection buffer and exits its dialog.
#include "addin.h"

extern "C" void close_dialog_action(char* dialog, char* /*component*/, ProAppData /*app_data*/) {
    ProSelbufferClear();
    ProUIDialogExit(dialog, 0);
}
