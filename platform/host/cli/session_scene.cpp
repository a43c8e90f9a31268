#include "session.h"
namespace tshost {
void AddSceneCommands(Session&) {}
}
