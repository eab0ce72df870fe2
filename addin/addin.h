/* The add-in's functions that the host reaches through registration, and its
 * one global. */
#ifndef ADDIN_H
#define ADDIN_H

#include "tk/toolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The message file that holds the add-in's texts, in its text directory. */
extern const ProWchar msg_file[];

/* The command KARVO_TEST_FUNCTION: its action and its access function. */
int collect_features_action(void);
uiCmdAccessState collect_access(uiCmdAccessMode access_mode);

/* Adds one visited geometry item to the selection buffer. */
ProError add_geomitem_to_selbuffer(ProGeomitem* p_geomitem, ProError status, ProAppData app_data);

/* Dialog action: empties the selection buffer and exits the dialog. */
void close_dialog_action(char* dialog, char* component, ProAppData app_data);

#ifdef __cplusplus
}
#endif

#endif
