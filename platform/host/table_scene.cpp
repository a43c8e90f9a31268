#include "host.h"
namespace tshost {
void Host::FillSceneTable(TsHostTable&) {}
}
