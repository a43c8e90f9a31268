#include "host.h"
namespace tshost {
void Host::FillDialogTable(TsHostTable&) {}
}
