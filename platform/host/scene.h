// The active document: its mode, its objects, the active list, undo and autokeying.
#pragma once
#include "tapstep_host.h"

struct TsDocument;

namespace tshost {

class Scene {
public:
    TsDocument* ActiveDocument() { return nullptr; }
};

}  // namespace tshost
