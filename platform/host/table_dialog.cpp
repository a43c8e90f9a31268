// Placeholder until host dialogs exist: a dialog is made and freed, nothing more.
#include "host.h"

struct TsDialog {
    TsDialogMessageFn fn;
    void* user;
};

namespace tshost {
namespace {
TsDialog* DialogNew(TsDialogMessageFn fn, void* user) {
    TS_JOURNAL("GeDialog::GeDialog");
    ++Host::Current().live.dialogs;
    return new TsDialog{fn, user};
}
void DialogFree(TsDialog* d) {
    TS_JOURNAL("GeDialog::~GeDialog");
    --Host::Current().live.dialogs;
    delete d;
}
}  // namespace
void Host::FillDialogTable(TsHostTable& t) {
    t.dialog_new = DialogNew;
    t.dialog_free = DialogFree;
}
}  // namespace tshost
