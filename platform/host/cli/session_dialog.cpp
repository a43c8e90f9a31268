#include "session.h"
namespace tshost {
void AddDialogCommands(Session&) {}
}
