/* Types, status codes and host codes of the TOOLKIT interface, as the add-in
 * and the host both see them. Plain C so that add-in code of either language
 * can include it. */
#ifndef TK_TYPES_H
#define TK_TYPES_H

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every call returns a status code. */
typedef int ProError;

enum {
    PRO_TK_NO_ERROR = 0,
    PRO_TK_GENERAL_ERROR = -1,
    PRO_TK_BAD_INPUTS = -2,
    PRO_TK_USER_ABORT = -3,
    PRO_TK_E_NOT_FOUND = -4,
    PRO_TK_E_FOUND = -5,
    PRO_TK_LINE_TOO_LONG = -6,
    PRO_TK_CONTINUE = -7,
    PRO_TK_BAD_CONTEXT = -8,
    PRO_TK_NOT_IMPLEMENTED = -9,
    PRO_TK_OUT_OF_MEMORY = -10,
    PRO_TK_MSG_USER_QUIT = -11,
    PRO_TK_INVALID_TYPE = -12
};

typedef int ProBoolean;
enum { PRO_B_FALSE = 0, PRO_B_TRUE = 1 };

typedef wchar_t ProWchar;
typedef void* ProAppData;

/* Host codes of models and of items. Model type 4 is a drawing. */
typedef int ProType;
typedef ProType ProMdlType;
enum {
    PRO_MDL_ASSEMBLY = 1,
    PRO_MDL_PART = 2,
    PRO_MDL_DRAWING = 4,
    PRO_FEATURE = 9
};

/* Models. A solid and a drawing are models; the handle is opaque. */
typedef struct tk_model* ProMdl;
typedef ProMdl ProSolid;
typedef ProMdl ProDrawing;

/* One view of a drawing: an opaque, pointer-sized handle. */
typedef struct tk_view* ProView;

/* The host's record of one item of a model. A feature and a geometry item
 * have the same form. */
typedef struct ProModelitem {
    ProType type;
    int id;
    ProMdl owner;
} ProModelitem;
typedef ProModelitem ProFeature;
typedef ProModelitem ProGeomitem;

typedef int ProFeattype;

/* Status of a feature in its solid. */
typedef int ProFeatStatus;
enum {
    PRO_FEAT_ACTIVE = 0,
    PRO_FEAT_SUPPRESSED = 1,
    PRO_FEAT_INACTIVE = 2,
    PRO_FEAT_FAILED = 3
};

/* A path to a component of an assembly; the add-in never builds one. */
typedef struct ProAsmcomppath ProAsmcomppath;

/* One selected item: an opaque handle owned by the host. */
typedef struct tk_selection* ProSelection;

/* A host array: the handle addresses the array's first element. */
typedef void* ProArray;

/* Commands. The identifier is a host handle 8 bytes wide. */
typedef struct tk_command* uiCmdCmdId;
typedef int uiCmdPriority;
typedef int uiCmdAccessMode;
typedef int uiCmdAccessState;
enum {
    ACCESS_REMOVE = 0,
    ACCESS_INVISIBLE = 1,
    ACCESS_UNAVAILABLE = 2,
    ACCESS_AVAILABLE = 3
};

/* The action of a command: called with no arguments, returns a status. */
typedef int (*uiCmdCmdActFn)(void);
/* The access function of a command: answers the command's state. */
typedef uiCmdAccessState (*uiCmdAccessFn)(uiCmdAccessMode access_mode);

/* Visit action and filter of a feature's geometry items. */
typedef ProError (*ProGeomitemAction)(ProGeomitem* p_handle, ProError status, ProAppData app_data);
typedef ProError (*ProGeomitemFilter)(ProGeomitem* p_handle, ProAppData app_data);

/* An action of a dialog or of one of its components. */
typedef void (*ProUIAction)(char* dialog, char* component, ProAppData app_data);

/* Longest path, in characters with the terminator, that the host accepts. */
#define PRO_PATH_SIZE 260

/* The widths that the interface fixes, on every platform it is built for. */
#ifdef __cplusplus
#define TK_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define TK_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
TK_STATIC_ASSERT(sizeof(ProError) == 4, "a status code is a 32-bit integer");
TK_STATIC_ASSERT(sizeof(int) == 4, "integer arguments are 32 bits wide");
TK_STATIC_ASSERT(sizeof(ProType) == 4 && sizeof(ProFeattype) == 4, "type codes are 32 bits wide");
TK_STATIC_ASSERT(sizeof(ProFeatStatus) == 4, "feature status array elements are 4 bytes");
TK_STATIC_ASSERT(sizeof(uiCmdCmdId) == 8, "a command identifier is 8 bytes wide");
TK_STATIC_ASSERT(sizeof(ProMdl) == sizeof(void*) && sizeof(ProView) == sizeof(void*) &&
                     sizeof(ProSelection) == sizeof(void*) && sizeof(ProArray) == sizeof(void*),
                 "handles are pointer-sized");
TK_STATIC_ASSERT(sizeof(void*) == 8, "the interface is 64-bit only");

#ifdef __cplusplus
}
#endif

#endif
