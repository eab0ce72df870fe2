/* The contract between the host and an add-in's shared library: what the host
 * hands over when it starts the add-in, and the two entries it calls.
 *
 * Lifetime: the host builds the hand-over and keeps it, its table, its texts and
 * the argument vector alive and unchanged from the start call until the stop
 * call returns. The add-in's library keeps the table's address and the function
 * addresses it finds in it, and copies the texts it keeps.
 *
 * Threads: the host calls both entries, and every host function, on its own
 * thread only. Nothing here is safe to call from another thread.
 *
 * Versions: a host fills in TK_HANDOVER_MAGIC, its major and minor version and
 * sizeof the structure as it knows it. The library refuses a wrong magic, a
 * major version other than its own, and a structure smaller than the fields of
 * its major version; minor versions only add fields at the end, so any minor
 * of the same major is accepted. */
#ifndef TK_HANDOVER_H
#define TK_HANDOVER_H

#include <stdint.h>

#include "tk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TK_HANDOVER_MAGIC 0x314B5448u /* "HTK1" in memory order */
#define TK_HANDOVER_MAJOR 1
#define TK_HANDOVER_MINOR 0

/* Any host function, stored as a plain code address; the library casts it back
 * to the call's own type, which the api list fixes. */
typedef void (*tk_host_fn)(void);

typedef struct tk_host_entry {
    const char* name; /* the call's name, as in the api list */
    tk_host_fn fn;
} tk_host_entry;

typedef struct tk_handover {
    uint32_t magic;                /* TK_HANDOVER_MAGIC */
    uint16_t major;                /* TK_HANDOVER_MAJOR */
    uint16_t minor;                /* TK_HANDOVER_MINOR */
    uint32_t size;                 /* sizeof(tk_handover) as the host built it */
    uint32_t entry_count;          /* number of entries in the table */
    const tk_host_entry* entries;  /* the host's functions, by name */
    const char* app_dir;           /* the application directory (UTF-8), from the add-in's registration */
    int argc;                      /* the start-up arguments */
    char** argv;
    const char* version;           /* the host's version text */
    const char* build;             /* the host's build text */
} tk_handover;

/* Smallest structure that a host of major version 1 may hand over. */
#define TK_HANDOVER_MIN_SIZE ((uint32_t)sizeof(tk_handover))

/* Length, in wide characters with the terminator, of the error text buffer
 * that the host passes to the start entry and the start entry to the add-in. */
#define TK_ERROR_TEXT_SIZE 80

#if defined(_WIN32)
#define TK_EXPORT __declspec(dllexport)
#else
#define TK_EXPORT __attribute__((visibility("default")))
#endif

/* The start entry. It checks the hand-over, records the table and the
 * application directory and starts the add-in; on refusal it writes the reason
 * into error_text (TK_ERROR_TEXT_SIZE wide characters, holding an empty text on
 * entry) and calls nothing of the add-in. Returns the add-in's start status. */
typedef int (*tk_user_initialize_plus_fn)(const tk_handover* handover, ProWchar* error_text);
/* The stop entry: stops the add-in and forgets the table. */
typedef void (*tk_user_terminate_plus_fn)(void);

#define TK_START_ENTRY "user_initialize_plus"
#define TK_STOP_ENTRY "user_terminate_plus"

#ifdef __cplusplus
}
#endif

#endif
