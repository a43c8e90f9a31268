// Host dialogs: windows, their gadgets from a layout, the menu bar.
#pragma once
#include "tapstep_host.h"

namespace tshost {

class DialogHost {
public:
};

}  // namespace tshost
