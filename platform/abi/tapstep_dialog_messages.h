/* Dialog messages: what the host sends a plug-in's dialog, through the function given to
 * dialog_new. */
#ifndef TAPSTEP_DIALOG_H
#define TAPSTEP_DIALOG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TsContainer TsContainer;

enum {
    TS_DLG_CREATE_LAYOUT = 1, /* the window is new; answer: layout built */
    TS_DLG_INIT_VALUES = 2,   /* after CREATE_LAYOUT; answer: values set */
    TS_DLG_COMMAND = 3,       /* id = the gadget or menu ID the artist used; data = the command message */
    TS_DLG_ASK_CLOSE = 4,     /* the artist closes the window; answer: true refuses to close */
    TS_DLG_DESTROY_WINDOW = 5 /* the window is gone; answer ignored */
};

/* [main-thread] The host's dialog messages reach the plug-in's dispatcher through this. `user` is
 * what dialog_new was given; `data` is the host's, read-only, valid for the call, and null except
 * for TS_DLG_COMMAND. The plug-in may call the table from here, also on this same dialog. */
typedef uint8_t (*TsDialogMessageFn)(void* user, int32_t message, int32_t id, const TsContainer* data);

#ifdef __cplusplus
}
#endif

#endif
