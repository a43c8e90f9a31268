// The plug-in's one command: it opens the dialog, which it holds.
#pragma once
#include "tapstep_dialog.h"

class TapStep : public CommandData {
public:
    Bool Execute(BaseDocument* doc, GeDialog* parentManager) override;
    Int32 GetState(BaseDocument* doc, GeDialog* parentManager) override;
    Bool RestoreLayout(void* secret) override;

    TapStepDialog dialog;
};

Bool RegisterTapStep();
